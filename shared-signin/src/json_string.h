// JSON strings written byte for byte as every maker's application writes them.
#pragma once

#include <string>
#include <string_view>

namespace vemso::signin {

// Appends `text` as a JSON string: '"' and '\' escaped with a backslash; backspace, form feed,
// line feed, carriage return and tab as \b \f \n \r \t; other bytes below 0x20 as \u00 and two
// lower-case hex digits; every other byte as it is.
void append_json_string(std::string& out, std::string_view text);

}  // namespace vemso::signin

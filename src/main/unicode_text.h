// Small Unicode helpers over UTF-8 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vemso::shell {

bool is_valid_utf8(std::string_view text);
// Removes Unicode White_Space characters at both ends.
std::string_view trim_white_space(std::string_view text);
// Full Unicode lower-casing.
std::string to_lower_full(std::string_view text);
// An environment variable as text: nothing when unset or not valid UTF-8.
std::optional<std::string> env_text(const char* name);

}  // namespace vemso::shell

// Unicode text helpers over UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// Well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool is_valid_utf8(std::string_view text);
// The Unicode White_Space property.
bool is_white_space(char32_t c);
// `text` without the White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);
// Full Unicode lower-casing (locale-independent mappings).
std::string to_lower_full(std::string_view text);
// An environment variable as text: nothing when it is unset or not valid UTF-8.
std::optional<std::string> env_text(const char* name);

}  // namespace platform::text

// UTF-8 checks and trimming for the texts the sign-in files and addresses carry.
#pragma once

#include <string_view>

namespace vemso::signin {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `text` without the Unicode White_Space characters at either end. Expects UTF-8.
std::string_view trim_white_space(std::string_view text);

}  // namespace vemso::signin

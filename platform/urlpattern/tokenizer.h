// The pattern-string tokenizer, as far as the supported syntax goes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace platform::urlpattern::detail {

struct Token {
  enum class Kind {
    Char,           // one code point of plain text
    EscapedChar,    // "\" and the code point after it; value is that code point
    InvalidChar,    // a ":" that starts no name; plain text to the constructor-string parser
    Asterisk,       // "*", the full wildcard
    OtherModifier,  // "?" or "+"
    End,
  };
  Kind kind;
  std::size_t index;  // where the token starts in the input
  std::string_view value;
};

// Refuses named groups, regular-expression groups, "{" and "}" and a trailing "\".
Result<std::vector<Token>> tokenize(std::string_view input);

}  // namespace platform::urlpattern::detail

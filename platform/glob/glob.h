// Shell-style wildcard patterns matched against whole labels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace platform::glob {

// A compiled pattern: "*" matches any run of characters (the empty run too), "?" one
// character, "[...]" one character of the class and "[!...]" one character outside it;
// classes take ranges such as "a-z". Everything else compares exactly, case included.
// Characters are Unicode code points of UTF-8 text.
class Pattern {
 public:
  // Fails with a short reason when a class is unclosed or holds a reversed range.
  static Result<Pattern> compile(std::string_view text);

  // True when the pattern covers the whole label.
  bool matches(std::string_view label) const;

  const std::string& text() const { return text_; }

 private:
  struct Range {
    char32_t first;
    char32_t last;
  };
  struct Token {
    enum class Kind { Literal, AnyOne, AnyRun, Class };
    Kind kind;
    char32_t literal = 0;
    bool negated = false;
    std::vector<Range> ranges{};

    bool admits(char32_t c) const;
  };

  Pattern(std::string text, std::vector<Token> tokens)
      : text_(std::move(text)), tokens_(std::move(tokens)) {}

  std::string text_;
  std::vector<Token> tokens_;
};

}  // namespace platform::glob

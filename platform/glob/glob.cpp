#include "platform/glob/glob.h"

#include <cstddef>
#include <cstdint>

namespace platform::glob {
namespace {

// Bytes that do not start a well-formed UTF-8 sequence decode to values above the Unicode
// range, one per byte, so they compare equal only to the same byte.
constexpr char32_t kStrayByteBase = 0x110000;

char32_t stray(unsigned char byte) { return kStrayByteBase + byte; }

// Decodes the code point at text[i] and advances i past it.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07u, minimum = 0x10000;
  } else {
    ++i;
    return stray(lead);
  }
  if (i + length > text.size()) {
    ++i;
    return stray(lead);
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if ((byte & 0xC0) != 0x80) {
      ++i;
      return stray(lead);
    }
    value = (value << 6) | (byte & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return stray(lead);
  }
  i += length;
  return value;
}

}  // namespace

bool Pattern::Token::admits(char32_t c) const {
  switch (kind) {
    case Kind::Literal:
      return c == literal;
    case Kind::AnyOne:
      return true;
    case Kind::AnyRun:
      return false;
    case Kind::Class:
      for (const Range& r : ranges) {
        if (c >= r.first && c <= r.last) return !negated;
      }
      return negated;
  }
  return false;
}

Result<Pattern> Pattern::compile(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = next_code_point(text, i);
    if (c == U'*') {
      // Adjacent stars mean the same as one.
      if (tokens.empty() || tokens.back().kind != Token::Kind::AnyRun) {
        tokens.push_back({Token::Kind::AnyRun});
      }
    } else if (c == U'?') {
      tokens.push_back({Token::Kind::AnyOne});
    } else if (c == U'[') {
      Token cls{Token::Kind::Class};
      if (i < text.size() && text[i] == '!') {
        cls.negated = true;
        ++i;
      }
      bool closed = false;
      // A "]" right after the opening (or after "!") is a member, not the end.
      bool first = true;
      while (i < text.size()) {
        const char32_t member = next_code_point(text, i);
        if (member == U']' && !first) {
          closed = true;
          break;
        }
        first = false;
        char32_t last = member;
        if (i + 1 < text.size() && text[i] == '-' && text[i + 1] != ']') {
          ++i;
          last = next_code_point(text, i);
          if (last < member) return err("reversed range in character class");
        }
        cls.ranges.push_back({member, last});
      }
      if (!closed) return err("unclosed character class");
      tokens.push_back(std::move(cls));
    } else {
      Token literal{Token::Kind::Literal};
      literal.literal = c;
      tokens.push_back(std::move(literal));
    }
  }
  return Pattern(std::string(text), std::move(tokens));
}

bool Pattern::matches(std::string_view label) const {
  // Greedy matching that, on a mismatch, lets the most recent "*" take one more character.
  // Every other token takes exactly one character, so this finds a match whenever one exists.
  std::size_t t = 0;
  std::size_t at = 0;
  std::size_t star_token = tokens_.size();
  std::size_t star_at = 0;
  while (at < label.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) {
      star_token = t++;
      star_at = at;
      continue;
    }
    std::size_t after = at;
    const char32_t c = next_code_point(label, after);
    if (t < tokens_.size() && tokens_[t].admits(c)) {
      ++t;
      at = after;
      continue;
    }
    if (star_token == tokens_.size()) return false;
    t = star_token + 1;
    next_code_point(label, star_at);
    at = star_at;
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) ++t;
  return t == tokens_.size();
}

}  // namespace platform::glob

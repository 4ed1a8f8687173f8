// Strict UTF-8 decoding and encoding.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Decodes the scalar value at `i` and advances past it; false on a malformed sequence
// (overlong forms, surrogates and values above U+10FFFF included), leaving `i` after one byte.
inline bool next_utf8(std::string_view s, size_t& i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    c = b0;
    ++i;
    return true;
  }
  size_t n;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    n = 1, min = 0x80, c = b0 & 0x1Fu;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2, min = 0x800, c = b0 & 0x0Fu;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3, min = 0x10000, c = b0 & 0x07u;
  } else {
    ++i;
    return false;
  }
  if (s.size() - i <= n) {
    ++i;
    return false;
  }
  for (size_t k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    c = (c << 6) | (b & 0x3Fu);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += n + 1;
  return true;
}

inline void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace platform::text

// Percent-encode sets and the encoding and decoding steps the URL parser uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::url::detail {

// The encode sets, each a superset of the one before it in the enumeration order
// except kSpecialQuery and kFragment, which branch off kC0Control/kQuery.
enum class EncodeSet : uint8_t { kC0Control, kFragment, kQuery, kSpecialQuery, kPath, kUserinfo };

// Bit `set` of entry b is on when ASCII byte b is in that set.
extern const std::array<uint8_t, 128> kEncodeSetBits;

// Whether `byte` must be percent-encoded in `set`. Every byte of a multi-byte UTF-8
// sequence is in every set.
inline bool in_encode_set(unsigned char byte, EncodeSet set) {
  return byte >= 0x80 || ((kEncodeSetBits[byte] >> static_cast<unsigned>(set)) & 1u) != 0;
}

void append_percent_escape(std::string& out, unsigned char byte);  // "%XX"

inline void percent_encode_byte(std::string& out, unsigned char byte, EncodeSet set) {
  if (in_encode_set(byte, set)) {
    append_percent_escape(out, byte);
  } else {
    out += static_cast<char>(byte);
  }
}

// Appends `bytes` to `out`, percent-encoding the bytes in `set`. `bytes` is valid UTF-8.
void percent_encode_append(std::string& out, std::string_view bytes, EncodeSet set);

// The percent-decoding of `input` (a '%' not followed by two hex digits stays as it is).
std::string percent_decode(std::string_view input);

// `input` with every ill-formed UTF-8 sequence replaced by U+FFFD, the way a UTF-8 decoder
// with replacement reads it; returns false (and leaves `out` alone) when it is well-formed.
bool replace_invalid_utf8(std::string_view input, std::string& out);

inline bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_hex_digit(char c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
inline int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  return ascii_lower(c) - 'a' + 10;
}

}  // namespace platform::url::detail

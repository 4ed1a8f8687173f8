/*
 * Escapes and unescapes bytes for URLs and repairs ill-formed UTF-8. A table built at compile time
 * holds one bit per encode set for each ASCII byte, and the header's inline lookup reads it for
 * the bytes that percent_encode_append passes on. Decoding works on raw bytes and does not check
 * its result, which may be ill-formed UTF-8 or hold control bytes.
 */
#include "platform/url/percent_encode.h"

namespace platform::url::detail {
namespace {

constexpr std::array<uint8_t, 128> make_table() {
  // One bit per set: a byte is in a set when its bit is on.
  std::array<uint8_t, 128> table{};
  auto add = [&table](std::string_view chars, std::initializer_list<EncodeSet> sets) {
    for (char c : chars) {
      for (EncodeSet s : sets)
        table[static_cast<unsigned char>(c)] |= static_cast<uint8_t>(1u << static_cast<unsigned>(s));
    }
  };
  using enum EncodeSet;
  const auto all = {kC0Control, kFragment, kQuery, kSpecialQuery, kPath, kUserinfo};
  for (unsigned c = 0; c < 0x20; ++c) {
    for (EncodeSet s : all) table[c] |= static_cast<uint8_t>(1u << static_cast<unsigned>(s));
  }
  for (EncodeSet s : all) table[0x7F] |= static_cast<uint8_t>(1u << static_cast<unsigned>(s));
  add(" \"<>", {kFragment, kQuery, kSpecialQuery, kPath, kUserinfo});
  add("`", {kFragment, kPath, kUserinfo});
  add("#", {kQuery, kSpecialQuery, kPath, kUserinfo});
  add("'", {kSpecialQuery});
  add("?^{}", {kPath, kUserinfo});
  add("/:;=@[\\]|", {kUserinfo});
  return table;
}

}  // namespace

// The extern declaration in the header gives this constexpr array external linkage; without it the
// array would be local to this translation unit.
constexpr std::array<uint8_t, 128> kEncodeSetBits = make_table();

void append_percent_escape(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const char escape[3] = {'%', kHex[byte >> 4], kHex[byte & 0xF]};
  out.append(escape, 3);
}

void percent_encode_append(std::string& out, std::string_view bytes, EncodeSet set) {
  for (char c : bytes) percent_encode_byte(out, static_cast<unsigned char>(c), set);
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    // Both digits must lie inside the input, so "%4" at the end is copied as it is. A decoded '%'
    // is not scanned again: "%2541" gives "%41".
    if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
        is_ascii_hex_digit(input[i + 2])) {
      out += static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2]));
      i += 2;
    } else {
      out += input[i];
    }
  }
  return out;
}

bool replace_invalid_utf8(std::string_view input, std::string& out) {
  // Finds the first ill-formed sequence; most input has none and is not copied.
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  bool changed = false;
  size_t copied = 0;
  size_t i = 0;
  while (i < input.size()) {
    const auto b = static_cast<unsigned char>(input[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t need = 0;
    // Four lead bytes narrow the range of the byte after them: 0xA0 after E0 and 0x90 after F0
    // exclude overlong forms, 0x9F after ED excludes surrogates, and 0x8F after F4 excludes values
    // above U+10FFFF.
    unsigned char lower = 0x80, upper = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lower = 0xA0;
      if (b == 0xED) upper = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lower = 0x90;
      if (b == 0xF4) upper = 0x8F;
    }
    // Length of the maximal valid prefix starting at i (at least one byte is consumed).
    size_t len = 1;
    bool valid = need > 0;
    if (valid) {
      for (size_t k = 1; k <= need; ++k) {
        if (i + k >= input.size()) {
          valid = false;
          break;
        }
        const auto cb = static_cast<unsigned char>(input[i + k]);
        const unsigned char lo = (k == 1) ? lower : 0x80;
        const unsigned char hi = (k == 1) ? upper : 0xBF;
        if (cb < lo || cb > hi) {
          valid = false;
          break;
        }
        ++len;
      }
    }
    if (valid) {
      i += len;
      continue;
    }
    if (!changed) {
      out.clear();
      out.reserve(input.size() + 8);
      changed = true;
    }
    // Copies the well-formed run since the last replacement. For 61 E2 82 7A, len is 2 at i = 1,
    // so "a" and one U+FFFD go out and copied becomes 3; "z" follows after the loop.
    out.append(input.substr(copied, i - copied));
    out.append(kReplacement);
    i += len;
    copied = i;
  }
  if (changed) out.append(input.substr(copied));
  return changed;
}

}  // namespace platform::url::detail

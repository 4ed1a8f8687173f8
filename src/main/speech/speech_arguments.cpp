#include "src/main/speech/speech_arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vemso::shell {
namespace {

struct Scalar {
  char32_t value;
  std::size_t length;  // bytes taken from the text
};

constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the UTF-8 sequence at `at`. An ill-formed sequence yields U+FFFD for its first byte.
Scalar decode_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};

  std::size_t length = 0;
  unsigned char low = 0x80;  // allowed range of the second byte
  unsigned char high = 0xBF;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {kReplacement, 1};
  }
  if (at + length > text.size()) return {kReplacement, 1};
  if (byte(1) < low || byte(1) > high) return {kReplacement, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(byte(i))) return {kReplacement, 1};
    value = (value << 6) | (byte(i) & 0x3Fu);
  }
  return {value, length};
}

// The Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::string_view cut_to_characters(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  for (std::size_t count = 0; count < limit && end < text.size(); ++count) {
    end += decode_at(text, end).length;
  }
  return text.substr(0, end);
}

bool is_blank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Scalar scalar = decode_at(text, at);
    if (!is_white_space(scalar.value)) return false;
    at += scalar.length;
  }
  return true;
}

int rate_number(double rate) {
  // NaN cannot come from JSON; it speaks at the normal rate.
  if (std::isnan(rate)) rate = 1.0;
  // Narrowing a double beyond float's range is undefined, and anything outside 0..3 ends on
  // a limit of the float range below anyway.
  const float wide = static_cast<float>(std::clamp(rate, 0.0, 3.0));
  // Every step in single precision, as the rate table expects (1.005 gives 0, 1.015 gives 1).
  const float r = std::clamp(wide, 0.1f, 2.0f);
  const float v = (r - 1.0f) * 100.0f;
  return static_cast<int>(std::round(v));  // halves away from zero
}

std::string_view language_part(std::string_view lang) { return lang.substr(0, lang.find_first_of("-_")); }

std::vector<std::string> speaking_arguments(std::string_view spoken, const std::optional<std::string>& lang,
                                            double rate) {
  std::vector<std::string> args{"-r", std::to_string(rate_number(rate))};
  if (lang) {
    args.emplace_back("-l");
    args.emplace_back(language_part(*lang));
  }
  args.emplace_back("--");
  args.emplace_back(spoken);
  return args;
}

}  // namespace vemso::shell

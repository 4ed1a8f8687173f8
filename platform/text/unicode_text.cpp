/*
 * Checks, trims and lower-cases UTF-8 text and reads environment variables as text. Validation and
 * trimming walk the bytes with next_utf8, which advances the index even on malformed input, so
 * their loops end. Lower-casing goes through ICU's UTF-16 functions instead.
 */
#include "platform/text/unicode_text.h"

#include <unicode/ustring.h>

#include <cstdlib>
#include <vector>

#include "platform/text/utf8.h"

namespace platform::text {

bool is_valid_utf8(std::string_view text) {
  char32_t c;
  for (size_t i = 0; i < text.size();) {
    if (!next_utf8(text, i, c)) return false;
  }
  return true;
}

bool is_white_space(char32_t c) {
  // The property has been this fixed set since Unicode 6.3.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  // One forward pass: the first and the end of the last character that is not white space.
  size_t begin = text.size(), end = 0;
  char32_t c;
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    // A malformed byte counts as text and is kept rather than trimmed.
    if (!next_utf8(text, i, c) || !is_white_space(c)) {
      if (begin == text.size()) begin = at;
      end = i;
    }
  }
  // With nothing but white space, begin stays at text.size() and end at 0, giving an empty view.
  return begin >= end ? std::string_view() : text.substr(begin, end - begin);
}

std::string to_lower_full(std::string_view text) {
  // UTF-8 -> UTF-16 -> lower case (root locale, full mappings) -> UTF-8.
  UErrorCode status = U_ZERO_ERROR;
  int32_t length16 = 0;
  // Sizing call: with no buffer, ICU reports U_BUFFER_OVERFLOW_ERROR yet sets length16, so that
  // status is expected. Malformed input ends in a failure status and comes back unchanged.
  u_strFromUTF8(nullptr, 0, &length16, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string(text);
  std::vector<UChar> utf16(static_cast<size_t>(length16) + 1);
  // ICU functions return at once when status already holds a failure, so it is reset before the
  // next call.
  status = U_ZERO_ERROR;
  u_strFromUTF8(utf16.data(), length16 + 1, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return std::string(text);
  std::vector<UChar> lower(utf16.size() * 3 + 1);
  status = U_ZERO_ERROR;
  const int32_t lower_length =
      u_strToLower(lower.data(), static_cast<int32_t>(lower.size()), utf16.data(), length16, "", &status);
  if (U_FAILURE(status)) return std::string(text);
  // One UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair takes four for its two
  // units.
  std::string out(static_cast<size_t>(lower_length) * 3 + 1, '\0');
  int32_t out_length = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &out_length, lower.data(), lower_length, &status);
  if (U_FAILURE(status)) return std::string(text);
  out.resize(static_cast<size_t>(out_length));
  return out;
}

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace platform::text

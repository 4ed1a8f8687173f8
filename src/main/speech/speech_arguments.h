// The pure part of speech output: what is spoken and the arguments the speech client gets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemso::shell {

// At most this many characters (Unicode scalar values) of a text are spoken.
inline constexpr std::size_t kSpokenCharacterLimit = 400;

// The first `limit` characters of UTF-8 `text`; a byte that starts no well-formed sequence
// counts as one character.
std::string_view cut_to_characters(std::string_view text, std::size_t limit);

// True when `text` holds nothing but Unicode white space (or nothing at all).
bool is_blank(std::string_view text);

// The speech client's rate, -90..100, from a page's rate (1.0 is the normal speed).
int rate_number(double rate);

// The part of a language tag before its first "-" or "_": "fa-IR" gives "fa".
std::string_view language_part(std::string_view lang);

// Arguments of the speaking run: "-r" N, then "-l" and the language part when a language
// was given, then the text behind "--" so that a leading dash is spoken, not parsed.
std::vector<std::string> speaking_arguments(std::string_view spoken, const std::optional<std::string>& lang,
                                            double rate);

}  // namespace vemso::shell

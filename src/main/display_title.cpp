/*
 * Picks one of two fixed titles from the process environment. The locale variables decide first:
 * with none set, or with a C or POSIX locale, the English title is returned before LANGUAGE is
 * read. Otherwise the first LANGUAGE piece, if there is one, takes the locale's place as the tag
 * that is tested for Persian.
 */
#include "src/main/display_title.h"

#include <optional>

#include "platform/text/unicode_text.h"

namespace vemso::shell {

bool is_persian_locale(std::string_view tag) {
  tag = platform::text::trim_white_space(tag);
  if (tag.empty()) return false;
  // With no separator, find_first_of gives npos and substr keeps the whole tag. A leading
  // separator, as in "_fa", leaves an empty language, which matches nothing.
  const auto cut = tag.find_first_of("-.@_");
  std::string language(tag.substr(0, cut));
  for (char& c : language) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return language == "fa" || language == "fas" || language == "per" || language == "pes" || language == "prs";
}

namespace {

// The first of LC_ALL, LC_MESSAGES, LANG whose trimmed value is not empty.
std::optional<std::string> locale_value() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto value = platform::text::env_text(name)) {
      auto trimmed = platform::text::trim_white_space(*value);
      if (!trimmed.empty()) return std::string(trimmed);
    }
  }
  return std::nullopt;
}

// The first non-empty piece of LANGUAGE, trimmed.
std::optional<std::string> first_language() {
  auto language = platform::text::env_text("LANGUAGE");
  if (!language) return std::nullopt;
  std::string_view rest = platform::text::trim_white_space(*language);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    auto piece = platform::text::trim_white_space(rest.substr(0, colon));
    if (!piece.empty()) return std::string(piece);
    // npos + 1 wraps to 0, so going on from here would remove nothing and never end.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace

std::string display_title() {
  const auto locale = locale_value();
  if (!locale || *locale == "C" || *locale == "POSIX" || locale->starts_with("C.")) {
    return std::string(kEnglishTitle);
  }
  // Later pieces do not count: "en_US:fa" gives the tag "en_US" and the English title, even under
  // LANG=fa_IR.UTF-8.
  const auto tag = first_language().value_or(*locale);
  return std::string(is_persian_locale(tag) ? kPersianTitle : kEnglishTitle);
}

}  // namespace vemso::shell

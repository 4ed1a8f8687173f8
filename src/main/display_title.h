// The main window's title, chosen once from the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace vemso::shell {

inline constexpr std::string_view kEnglishTitle = "Tarvo";
inline constexpr std::string_view kPersianTitle = "\u06a9\u0627\u0631\u06af\u0627\u0647 \u062a\u0627\u0631\u0648";

// True when the language tag names Persian (fa, fas, per, pes, prs before any '-', '.', '@', '_').
bool is_persian_locale(std::string_view tag);

// Reads LC_ALL, LC_MESSAGES, LANG and LANGUAGE.
std::string display_title();

}  // namespace vemso::shell

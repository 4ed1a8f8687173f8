/*
 * Turns text supplied by a page into values the window commands can use: a parsed address on the
 * panel's host, or one of three refusals, and a window label that is never empty.
 */
#include "src/main/open_window_rules.h"

#include "src/main/start_address.h"

namespace vemso::shell {

using platform::url::Url;

platform::Result<AcceptedAddress> accept_panel_host_address(std::string_view url, std::string_view panel_address,
                                                            const AddressRuleTexts& texts) {
  // Parsed first, so an unusable panel address is the error reported even when `url` is bad as
  // well.
  auto panel = Url::parse(panel_address);
  if (!panel) return platform::err(std::string(texts.no_panel_address));
  auto parsed = Url::parse(url);
  if (!parsed) return platform::err(std::string(texts.bad_address));
  if (!is_https_on_host_of(*parsed, *panel)) return platform::err(std::string(texts.foreign_host));
  return AcceptedAddress{std::move(parsed).value(), std::move(panel).value()};
}

std::string window_label_from(const std::optional<std::string>& label) {
  std::string kept;
  if (label) {
    // Every byte of a non-ASCII character is 0x80 or above, so dropping bytes drops characters.
    for (const char c : *label) {
      // Counts kept characters, not those read: after 47 letters, "!!!!ab" still adds the "a" as
      // the 48th, and the loop stops at "b".
      if (kept.size() == kMaxLabelLength) break;
      const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
      if (allowed) kept.push_back(c);
    }
  }
  return kept.empty() ? std::string(kDefaultOpenedLabel) : kept;
}

}  // namespace vemso::shell

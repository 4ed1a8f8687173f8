/*
 * Picks the main window's first page by a case-sensitive prefix check; only an address that passes
 * it is parsed and can fail.
 */
#include "src/main/window_address.h"

#include "platform/url/url.h"

namespace vemso::shell {

platform::Result<window_shell::FirstPage> first_page_for(const std::string& window_address) {
  if (!window_address.starts_with("http")) return window_shell::FirstPage(window_shell::LocalPage{"index.html"});
  auto url = platform::url::Url::parse(window_address);
  if (!url) return platform::err("invalid start address: " + url.error());
  return window_shell::FirstPage(window_shell::WebAddress{url->href()});
}

}  // namespace vemso::shell

#include "src/main/start_address.h"

#include "platform/text/unicode_text.h"
#include "platform/url/url.h"

namespace vemso::shell {

bool is_https_on_host_of(const platform::url::Url& url, const platform::url::Url& panel) {
  const auto host = url.host();
  const auto panel_host = panel.host();
  return url.scheme() == "https" && host && panel_host && *host == *panel_host;
}

bool is_https_on_panel_host(std::string_view address, std::string_view panel_address) {
  auto panel = platform::url::Url::parse(panel_address);
  auto url = platform::url::Url::parse(address);
  return panel && url && is_https_on_host_of(*url, *panel);
}

std::string choose_start_url(const std::vector<std::string>& args, std::string_view panel_address) {
  // An argument that is not text is no start address (the parser would read it as U+FFFD).
  if (args.size() >= 2 && platform::text::is_valid_utf8(args[1]) && is_https_on_panel_host(args[1], panel_address)) {
    return args[1];
  }
  return std::string(panel_address);
}

}  // namespace vemso::shell

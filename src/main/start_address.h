// The start address: the first argument when it is https on the panel's host, else the panel address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/url/url.h"

namespace vemso::shell {

// `args` holds every process argument, the program name first. An accepted argument is kept
// exactly as typed (it is compared in its parsed form only).
std::string choose_start_url(const std::vector<std::string>& args, std::string_view panel_address);

// True when `address` parses as an absolute URL with the scheme "https" and the host of
// `panel_address` (port, user information, path, query and fragment are not compared).
bool is_https_on_panel_host(std::string_view address, std::string_view panel_address);

// The same rule on parsed addresses: the scheme is "https" and the hosts are equal as serialised.
bool is_https_on_host_of(const platform::url::Url& url, const platform::url::Url& panel);

}  // namespace vemso::shell

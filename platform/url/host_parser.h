// The host parser's internal steps, exposed for the URL parser.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace platform::url::detail {

// The serialised host, or the reason it is refused.
using HostResult = Result<std::string, std::string>;

// The code points no host may hold (a domain refuses a few more).
bool is_forbidden_host_code_point(char c);

HostResult parse_ipv6(std::string_view input);         // without the brackets
HostResult parse_opaque_host(std::string_view input);  // for non-special schemes
// Whether a domain's last label is a number, so the domain must be an IPv4 address.
bool ends_in_a_number(std::string_view domain);
HostResult parse_ipv4(std::string_view input);

}  // namespace platform::url::detail

// The browser address that hands a sign-in ticket and a next path to the platform.
#pragma once

#include <string>
#include <string_view>

namespace vemso::signin {

// The platform origin, "/api/sso/session?ticket=", the encoded ticket, "&next=" and the encoded
// next path.
std::string session_url(std::string_view ticket, std::string_view next);

// Keeps A-Z a-z 0-9 - . _ ~; every other byte becomes '%' and two upper-case hex digits.
std::string percent_encode(std::string_view bytes);

// The path, query and fragment of the start address, beginning with exactly one "/".
std::string next_path(std::string_view start);

}  // namespace vemso::signin

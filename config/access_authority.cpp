#include "config/access_authority.h"

namespace vemso::config {

// Placeholder until the access list lands: refuses every command.
platform::Status AccessAuthority::check(std::string_view key, std::string_view, std::string_view,
                                        const window_shell::CallerOrigin&) const {
  return platform::err("Command " + std::string(key) + " not allowed by ACL");
}

platform::Result<AccessAuthority> build_access_authority() { return AccessAuthority{}; }

}  // namespace vemso::config

// The one grant the access list is resolved from.
#pragma once

#include <string>
#include <vector>

namespace vemso::config {

struct AppCapability {
  std::vector<std::string> windows;      // label patterns
  std::vector<std::string> webviews;     // label patterns
  bool local = false;                    // the window shell's own local content
  std::vector<std::string> remote_urls;  // URL patterns of admitted remote pages
  // Permission references: an identifier of the application's manifest, or
  // "manifest:identifier" ("core:default").
  std::vector<std::string> permissions;
};

// The windows "main", "vemso-battle-*" and "private-*", on local content and on the https
// pages of the platform host, the sub-site and any subdomain of the platform domain; granted
// the core default sets and every command of the application.
AppCapability app_capability();

}  // namespace vemso::config

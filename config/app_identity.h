// Who this edition is: its identity, package details and default window icon.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "config/semver.h"

namespace vemso::config {

inline constexpr std::string_view kEditionName = "tarvo-quill";

struct AppIdentity {
  std::string product_name;
  std::string version;
  std::string identifier;
};

struct PackageDetails {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string package_name;  // the edition's name in identifier form
};

// The rest of the configuration; it serves packaging and the window shell's defaults.
struct AppConfig {
  AppIdentity identity;
  std::string frontend_location;
  std::array<std::string, 5> bundle_icons;
};

AppConfig make_app_config();
// Fails only when the version text is not a semantic version.
platform::Result<PackageDetails> make_package_details();

// The 32x32 default window icon: RGBA, rows from the top, 4,096 bytes.
inline constexpr int kWindowIconSize = 32;
std::span<const unsigned char> default_window_icon_rgba();

}  // namespace vemso::config

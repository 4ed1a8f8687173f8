/*
 * Supplies the edition's fixed identity: names, version, bundle icon paths, package details and
 * the default icon's bytes. The configuration and the package details draw on the same product
 * name and version constants, so the two cannot drift apart. Only the package details can report a
 * failure, since they need the version in parsed form.
 */
#include "config/app_identity.h"

#include <cstddef>

#include "build_config.h"

namespace vemso::embedded {
extern const unsigned char window_icon_rgba[];
extern const std::size_t window_icon_rgba_size;
}  // namespace vemso::embedded

namespace vemso::config {

namespace {
constexpr std::string_view kProductName = "Vemso-tarvo-quill";
constexpr std::string_view kVersion = "1.1.0";
}  // namespace

AppConfig make_app_config() {
  AppConfig config;
  config.identity = {std::string(kProductName), std::string(kVersion), build::kAppId};
  config.frontend_location = "../dist-stub";
  // Packaging paths on the build machine; the program never opens them.
  const std::string icons = std::string(VEMSO_BUILD_ROOT) + "/platforms/vemso/panels/" + std::string(kEditionName) +
                            "/desktop-icons/";
  // The order matters to readers that index the array: the context test expects icon.png at index
  // 3.
  config.bundle_icons = {icons + "32x32.png", icons + "128x128.png", icons + "128x128@2x.png", icons + "icon.png",
                         icons + "icon.ico"};
  return config;
}

platform::Result<PackageDetails> make_package_details() {
  std::string version_text(kVersion);  // a working copy, as the parser consumes text
  auto version = parse_semver(version_text);
  if (!version) return platform::err("invalid package version " + version_text + ": " + version.error());
  std::string package_name(kEditionName);
  // Hyphens are replaced to give the identifier form, so "tarvo-quill" ends up as
  // "vemso_tarvo_quill".
  for (char& c : package_name) {
    if (c == '-') c = '_';
  }
  return PackageDetails{std::string(kProductName), std::move(*version), "Vemso",
                        "Vemso desktop standalone \u2014 " + std::string(kEditionName), "vemso_" + package_name};
}

// A view of static data, valid for the life of the program; the caller has nothing to free.
std::span<const unsigned char> default_window_icon_rgba() {
  return {embedded::window_icon_rgba, embedded::window_icon_rgba_size};
}

}  // namespace vemso::config

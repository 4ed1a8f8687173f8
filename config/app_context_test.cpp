/*
 * Checks the assembled context as a whole: identity and package texts, the default icon's size and
 * transparency, and command checks against the real access list. Each test builds its own context,
 * and a failed build aborts the process, so broken fixed data stops the test run instead of
 * failing one case.
 */
#include "config/app_context.h"

#include <gtest/gtest.h>

#include "build_config.h"

namespace vemso::config {
namespace {

TEST(AppContext, CarriesTheEditionsIdentity) {
  const auto context = build_app_context(EmbeddedAssetSet::built_in());
  EXPECT_EQ(context.product_name(), "Vemso-tarvo-quill");
  EXPECT_EQ(context.version(), "1.1.0");
  EXPECT_EQ(context.identifier(), build::kAppId);
  EXPECT_EQ(context.config.frontend_location, "../dist-stub");
  // The front of each path depends on the build root, so only the part below it is matched.
  for (const auto& icon : context.config.bundle_icons) {
    EXPECT_NE(icon.find("platforms/vemso/panels/tarvo-quill/desktop-icons/"), std::string::npos) << icon;
  }
  EXPECT_TRUE(context.config.bundle_icons[3].ends_with("/icon.png"));

  EXPECT_EQ(context.package.name, "Vemso-tarvo-quill");
  EXPECT_EQ(context.package.version, (SemVer{1, 1, 0, {}, {}}));
  EXPECT_EQ(context.package.authors, "Vemso");
  EXPECT_EQ(context.package.description, "Vemso desktop standalone \u2014 tarvo-quill");
  // The size counts bytes, not characters: the text has 38 characters, and the dash takes three
  // bytes in UTF-8.
  EXPECT_EQ(context.package.description.size(), 40u);
  EXPECT_EQ(context.package.package_name, "vemso_tarvo_quill");
  EXPECT_FALSE(context.app_icon.has_value());
  EXPECT_EQ(context.global_api_scripts().size(), 1u);
  EXPECT_TRUE(context.access.has_app_manifest);
}

TEST(AppContext, DefaultWindowIconIsThe32x32Rgba) {
  const auto context = build_app_context(EmbeddedAssetSet::built_in());
  const auto icon = context.default_window_icon();
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  ASSERT_EQ(icon->rgba.size(), 4096u);
  // Transparent corners, an opaque middle.
  EXPECT_EQ(icon->rgba[3], 0);
  // Byte 4095 is the alpha of the last pixel, as byte 3 is that of the first.
  EXPECT_EQ(icon->rgba[4095], 0);
  // Row 16, column 16 is pixel 528, whose alpha is byte 2115.
  EXPECT_EQ(icon->rgba[(16 * 32 + 16) * 4 + 3], 255);
}

}  // namespace
}  // namespace vemso::config

namespace vemso::config {
namespace {

TEST(AppContext, ChecksEveryCommandAgainstTheAccessList) {
  const auto context = build_app_context(EmbeddedAssetSet::built_in());
  EXPECT_EQ(context.access.manifests.size(), 11u);
  EXPECT_EQ(context.access.list.allowed_commands.size(), 122u);
  const auto platform = window_shell::CallerOrigin::remote(build::kPlatformOrigin);
  EXPECT_TRUE(context.check_command_access("vemso_app_ready", "main", "main", platform).ok());
  // Command and origin are the same as in the accepted call, so the refusal comes from the labels
  // alone.
  const auto refused = context.check_command_access("vemso_app_ready", "vemso-game", "vemso-game", platform);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Command vemso_app_ready not allowed by ACL");
}

}  // namespace
}  // namespace vemso::config

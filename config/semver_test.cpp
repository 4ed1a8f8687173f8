/*
 * Covers the accepted forms with their split into fields, and a table of malformed texts that must
 * be refused.
 */
#include "config/semver.h"

#include <gtest/gtest.h>

namespace vemso::config {
namespace {

TEST(SemVer, ParsesThePackageVersion) {
  auto v = parse_semver("1.1.0");
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(*v, (SemVer{1, 1, 0, {}, {}}));
}

TEST(SemVer, ParsesPreReleaseAndBuild) {
  // The second hyphen comes after the plus sign, so "5-x" stays one build identifier.
  auto v = parse_semver("2.0.10-rc.1+build.5-x");
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(*v, (SemVer{2, 0, 10, {"rc", "1"}, {"build", "5-x"}}));
  auto build_only = parse_semver("1.0.0+007");  // leading zeros are fine in build metadata
  ASSERT_TRUE(build_only.ok());
  EXPECT_EQ(build_only->build, std::vector<std::string>{"007"});
}

TEST(SemVer, RefusesMalformedVersions) {
  // The last entry is one above the largest 64-bit value.
  for (const char* bad : {"", "1", "1.1", "1.1.0.13", "01.1.0", "1.1.0-", "1.1.0-01", "1.1.0+", "1.1.0-a..b",
                          "1.1.0 ", "v1.1.0", "1.1.x", "1.1.0-a_b", "18446744073709551616.0.0"}) {
    EXPECT_FALSE(parse_semver(bad).ok()) << bad;
  }
}

}  // namespace
}  // namespace vemso::config

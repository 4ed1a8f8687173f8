/*
 * Pins the built-in set to one small page without scripts and checks that lookup accepts no near
 * miss: a lost slash, a shorter name, a trailing space or other letter case.
 */
#include "config/embedded_assets.h"

#include <gtest/gtest.h>

namespace vemso::config {
namespace {

TEST(EmbeddedAssets, HoldsOnlyTheFallbackPage) {
  const auto set = EmbeddedAssetSet::built_in();
  ASSERT_EQ(set.list().size(), 1u);
  EXPECT_EQ(set.list()[0].key, "/index.html");

  const auto page = set.get("/index.html");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->size(), 472u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // check.
  EXPECT_EQ(page->rfind("<!doctype html>\n<!--", 0), 0u);
  EXPECT_TRUE(page->ends_with("-->\n<html><body></body></html>\n"));
  EXPECT_EQ(page->find("<script"), std::string::npos);
  EXPECT_LT(set.list()[0].data.size(), page->size());  // stored compressed
}

TEST(EmbeddedAssets, LookupComparesTheWholeKey) {
  const auto set = EmbeddedAssetSet::built_in();
  for (const char* key : {"/", "", "index.html", "/index.htm", "/index.html ", "/INDEX.HTML", "/favicon.ico"}) {
    EXPECT_FALSE(set.get(key).has_value()) << key;
  }
  EXPECT_TRUE(set.csp_hashes("/index.html").empty());
}

}  // namespace
}  // namespace vemso::config

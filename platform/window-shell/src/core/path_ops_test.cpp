#include "path_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace window_shell::path_ops {
namespace {

struct Case {
  std::string in;
  std::string out;
};

TEST(PathOps, Normalize) {
  const std::vector<Case> cases = {
      {"", "."},
      {".", "."},
      {"./", "./"},
      {"/", "/"},
      {"//", "/"},
      {"/..", "/"},
      {"/../a", "/a"},
      {"a//b/./c", "a/b/c"},
      {"a/b/../c", "a/c"},
      {"a/..", "."},
      {"a/../", "./"},
      {"../a/../..", "../.."},
      {"a/b/", "a/b/"},
      {"/a/b/c/../../d/", "/a/d/"},
      {"..a/.b/c..", "..a/.b/c.."},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize(c.in), c.out) << c.in;
}

TEST(PathOps, JoinAndResolve) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(join(Parts{}), ".");
  EXPECT_EQ(join(Parts{"", ""}), ".");
  EXPECT_EQ(join(Parts{"a", "", "b"}), "a/b");
  EXPECT_EQ(join(Parts{"/a", "../b", "c/"}), "/b/c/");
  EXPECT_EQ(join(Parts{"a", "/b"}), "a/b");  // a later absolute part does not restart
  EXPECT_EQ(join(Parts{"/", "..", ".."}), "/");

  EXPECT_EQ(resolve(Parts{}, "/cwd"), "/cwd");
  EXPECT_EQ(resolve(Parts{"a", "b/"}, "/cwd"), "/cwd/a/b");
  EXPECT_EQ(resolve(Parts{"/x", "y", "/z", "w"}, "/cwd"), "/z/w");
  EXPECT_EQ(resolve(Parts{"/x", "", "../.."}, "/cwd"), "/");
  EXPECT_EQ(resolve(Parts{"../../../.."}, "/cwd/sub"), "/");
}

TEST(PathOps, Names) {
  struct NameCase {
    std::string path, dir, base, ext;
  };
  const std::vector<NameCase> cases = {
      {"", ".", "", ""},
      {"/", "/", "", ""},
      {"a", ".", "a", ""},
      {"/a", "/", "a", ""},
      {"/a/b.txt", "/a", "b.txt", ".txt"},
      {"/a/b.tar.gz/", "/a", "b.tar.gz", ".gz"},
      {"a//b//", "a", "b", ""},
      {".profile", ".", ".profile", ""},
      {"a/..", "a", "..", ""},
      {"a/b.", "a", "b.", "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dirname(c.path), c.dir) << c.path;
    EXPECT_EQ(basename(c.path), c.base) << c.path;
    EXPECT_EQ(extname(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(basename("/a/b.txt", ".txt"), "b");
  EXPECT_EQ(basename("/a/b.txt", "txt"), "b.");
  EXPECT_EQ(basename("/a/.txt", ".txt"), ".txt");  // never empty by the suffix
  EXPECT_EQ(basename("/a/b.txt", ".md"), "b.txt");
}

TEST(PathOps, IsAbsolute) {
  EXPECT_TRUE(is_absolute("/"));
  EXPECT_TRUE(is_absolute("/a/../b"));
  EXPECT_FALSE(is_absolute(""));
  EXPECT_FALSE(is_absolute("a/b"));
  EXPECT_FALSE(is_absolute("~/a"));
}

}  // namespace
}  // namespace window_shell::path_ops

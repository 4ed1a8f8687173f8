#include "shared-signin/src/signin_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "shared-signin/tests/scratch_dir_for_test.h"

namespace vemso::signin {
namespace {

// Sets or unsets environment variables for one test and puts them back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::initializer_list<std::pair<const char*, std::optional<std::string>>> vars) {
    for (const auto& [name, value] : vars) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

using Env = std::optional<std::string>;

TEST(SigninDir, NameFromTheHashOfHome) {
  const std::pair<Env, std::string> cases[] = {
      {"/home/user", "/run/u/vemso-signin-09ba673d"},
      {"/root", "/run/u/vemso-signin-d5b83f0a"},
      {std::nullopt, "/run/u/vemso-signin-84222325"},
      {"", "/run/u/vemso-signin-84222325"},
      {"/home/\xff", "/run/u/vemso-signin-84222325"},  // not Unicode: nothing hashed
  };
  for (const auto& [home, dir] : cases) {
    const ScopedEnv env{{"VEMSO_SIGNIN_DIR", std::nullopt}, {"XDG_RUNTIME_DIR", "/run/u"}, {"HOME", home}};
    EXPECT_EQ(signin_dir(), dir) << home.value_or("(unset)");
  }
}

TEST(SigninDir, HashIsTheLowHalfOf64BitFnv1a) {
  // The 64-bit FNV-1a of "a" is 0xaf63dc4c8601ec8c.
  EXPECT_EQ(home_hash("a"), 0x8601ec8cu);
  EXPECT_EQ(home_hash(""), 0x84222325u);
}

TEST(SigninDir, BaseAndOverride) {
  struct Case {
    Env signin_dir, runtime, tmpdir;
    std::string expected;
  };
  const std::string name = "vemso-signin-09ba673d";
  const Case cases[] = {
      {"/x/y", "/run/u", "/t", "/x/y"},
      {"rel/dir", "/run/u", "/t", "rel/dir"},
      {"", "/run/u", "/t", "/run/u/" + name},
      {std::nullopt, "", "/t", "/t/" + name},
      {std::nullopt, std::nullopt, "/t", "/t/" + name},
      {std::nullopt, std::nullopt, std::nullopt, "/tmp/" + name},
      {std::nullopt, std::nullopt, "/t/", "/t/" + name},
      {std::nullopt, std::nullopt, "", name},  // TMPDIR taken as it is
  };
  for (const Case& c : cases) {
    const ScopedEnv env{{"VEMSO_SIGNIN_DIR", c.signin_dir},
                        {"XDG_RUNTIME_DIR", c.runtime},
                        {"TMPDIR", c.tmpdir},
                        {"HOME", "/home/user"}};
    EXPECT_EQ(signin_dir(), c.expected);
  }
}

TEST(OwnDirectory, OnlyARealDirectoryOfThisUser) {
  const testing::ScratchDir scratch;
  const std::filesystem::path& root = scratch.path();
  const auto real = root / "real";
  std::filesystem::create_directory(real);
  EXPECT_TRUE(is_own_real_directory(real));

  const auto link = root / "link";
  std::filesystem::create_directory_symlink(real, link);
  EXPECT_FALSE(is_own_real_directory(link));

  const auto file = root / "file";
  std::FILE* f = std::fopen(file.c_str(), "w");
  std::fclose(f);
  EXPECT_FALSE(is_own_real_directory(file));
  EXPECT_FALSE(is_own_real_directory(root / "missing"));

  if (::geteuid() == 0) {  // only root can give a directory away
    const auto foreign = root / "foreign";
    std::filesystem::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(is_own_real_directory(foreign));
  }
}

}  // namespace
}  // namespace vemso::signin

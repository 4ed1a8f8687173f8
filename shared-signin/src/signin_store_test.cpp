// Runs against a throw-away keyring daemon on a private session bus (with-keyring.sh); the
// NoBus cases run with no session bus at all.
#include "shared-signin/src/signin_store.h"

#include <gtest/gtest.h>

#include "build_config.h"

namespace vemso::signin {
namespace {

using namespace std::chrono_literals;

const std::string kToken = "abcdefghij+-./=_";

class VaultTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(delete_shared_record(store_).ok()); }
  void TearDown() override { static_cast<void>(delete_shared_record(store_)); }

  std::optional<SharedRecord> load_ok() {
    auto loaded = load_shared_record(store_);
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return loaded.ok() ? *loaded : std::nullopt;
  }

  SigninStore store_ = open_signin_store("/nonexistent/signin-dir");
};

TEST(SigninStore, OpeningTouchesNothing) {
  const SigninStore store = open_signin_store("/nonexistent/signin-dir");
  EXPECT_EQ(store.service, vemso::build::kSigninService);
  EXPECT_EQ(store.account, "shared");
  EXPECT_EQ(store.dir, "/nonexistent/signin-dir");
  EXPECT_EQ(store.lock_timeout, 3s);
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/signin-dir"));
  EXPECT_EQ(vault_entry_names(), std::make_pair(std::string(vemso::build::kSigninService), std::string("shared")));
}

TEST_F(VaultTest, MissingEntryIsNoRecordAndDeletes) {
  EXPECT_FALSE(load_ok());
  EXPECT_TRUE(delete_shared_record(store_).ok());
}

TEST_F(VaultTest, StoredRecordLoadsBack) {
  const auto record = new_shared_record("user-1", kToken);
  ASSERT_TRUE(record);
  ASSERT_TRUE(store_shared_record(store_, shared_record_json(*record)).ok());
  EXPECT_EQ(load_ok(), record);

  const SharedRecord replacement{1, "user-2", std::string(4096, '='), 5};
  ASSERT_TRUE(store_shared_record(store_, shared_record_json(replacement)).ok());
  EXPECT_EQ(load_ok(), replacement);

  ASSERT_TRUE(delete_shared_record(store_).ok());
  EXPECT_FALSE(load_ok());
}

TEST_F(VaultTest, TextsOfOtherWritersAndUnusableTexts) {
  const std::pair<std::string, std::optional<int64_t>> cases[] = {
      {"{\"user_id\":\"a\",\"refresh_token\":\"" + kToken + "\",\"v\":1}", 0},
      {" [1,\"a\",\"" + kToken + "\",5]\n", 5},
      {"{\"v\":1,\"v\":1,\"user_id\":\"a\",\"refresh_token\":\"" + kToken + "\"}", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
      {std::string(300000, '[') + std::string(300000, ']'), std::nullopt},
      {"{\"v\":1,\"user_id\":\"a\",\"refresh_token\":\"" + std::string(4 << 20, 'x') + "\"}", std::nullopt},
  };
  for (const auto& [text, updated_at] : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    ASSERT_TRUE(store_shared_record(store_, text).ok());
    const auto record = load_ok();
    ASSERT_EQ(record.has_value(), updated_at.has_value());
    if (record) {
      EXPECT_EQ(record->updated_at, *updated_at);
    }
  }
  // An unusable entry is deleted like any other.
  ASSERT_TRUE(delete_shared_record(store_).ok());
  EXPECT_TRUE(load_shared_record(store_).ok());
}

TEST_F(VaultTest, SecretThatIsNotUtf8IsAFailureNotNoRecord) {
  ASSERT_TRUE(store_shared_record(store_, "{\"v\":1,\xff}").ok());
  auto loaded = load_shared_record(store_);
  EXPECT_FALSE(loaded.ok());
  EXPECT_TRUE(delete_shared_record(store_).ok());
}

// Run with no session bus (see CMakeLists.txt).
TEST(NoBus, EveryOperationFails) {
  const SigninStore store = open_signin_store("/nonexistent/signin-dir");
  EXPECT_FALSE(load_shared_record(store).ok());
  EXPECT_FALSE(store_shared_record(store, "{}").ok());
  EXPECT_FALSE(delete_shared_record(store).ok());
}

}  // namespace
}  // namespace vemso::signin

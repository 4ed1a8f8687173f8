#include "shared-signin/src/signed_out_marker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <memory>

#include "shared-signin/src/clock.h"
#include "shared-signin/tests/child_process_for_test.h"
#include "shared-signin/tests/scratch_dir_for_test.h"

namespace vemso::signin {
namespace {

using testing::ChildProcess;
using testing::test_tool;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class MarkerTest : public ::testing::Test {
 protected:

  void put_marker(const std::string& text) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "signed-out-at", std::ios::binary) << text;
  }
  std::string marker_text() const {
    std::ifstream in(dir_ / "signed-out-at", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing::ScratchDir scratch_;
  const std::filesystem::path root_ = scratch_.path();
  const std::filesystem::path dir_ = root_ / "signin";
};

TEST(MarkerText, ParseCases) {
  const std::pair<std::string, std::optional<int64_t>> cases[] = {
      {" 42 \n", 42},
      {"\t\r\n42\xc2\xa0", 42},
      {"+7", 7},
      {"-3", -3},
      {"9223372036854775807\n", kMax},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"4 2", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-3", std::nullopt},
      {"--3", std::nullopt},
      {"0x10", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"1.5", std::nullopt},
      {"\xd9\xa1", std::nullopt},  // a digit of another script
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_signed_out_at(text), value) << text;
}

TEST(MarkerText, NextValueGrowsStrictly) {
  EXPECT_EQ(next_signed_out_at(5000, 1000), 5001);
  EXPECT_EQ(next_signed_out_at(0, 1000), 1000);
  EXPECT_EQ(next_signed_out_at(1000, 1000), 1001);
  EXPECT_EQ(next_signed_out_at(999, 1000), 1000);
  EXPECT_EQ(next_signed_out_at(kMax, 1000), 1000);
  EXPECT_EQ(next_signed_out_at(-3, 0), 0);
  // A clock set before 1970 reads 0; the marker then takes the larger of 0 and previous + 1.
  EXPECT_EQ(ms_since_epoch(-5, 0), 0);
  EXPECT_EQ(ms_since_epoch(1, 999'999'999), 1999);
  EXPECT_EQ(next_signed_out_at(41, ms_since_epoch(-1, 500)), 42);
}

TEST_F(MarkerTest, ReadsFilesAsTheyAre) {
  EXPECT_EQ(read_signed_out_at(dir_), 0);  // no directory
  EXPECT_FALSE(std::filesystem::exists(dir_));
  put_marker(" 42\n");
  EXPECT_EQ(read_signed_out_at(dir_), 42);
  put_marker("");
  EXPECT_EQ(read_signed_out_at(dir_), 0);
  put_marker("4\xff");
  EXPECT_EQ(read_signed_out_at(dir_), 0);
  put_marker(std::string("42\0", 3));
  EXPECT_EQ(read_signed_out_at(dir_), 0);
}

TEST_F(MarkerTest, WriteAdvancesAndEndsWithOneLineFeed) {
  const int64_t before = now_ms();
  write_signed_out_at(dir_);  // creates the directory
  const int64_t first = read_signed_out_at(dir_);
  EXPECT_GE(first, before);
  EXPECT_EQ(marker_text(), std::to_string(first) + "\n");

  put_marker(std::to_string(before + 3'600'000) + "\n");  // a marker from a clock an hour ahead
  write_signed_out_at(dir_);
  EXPECT_EQ(marker_text(), std::to_string(before + 3'600'001) + "\n");

  put_marker("9223372036854775807");
  write_signed_out_at(dir_);
  EXPECT_LT(read_signed_out_at(dir_), kMax);
  EXPECT_GE(read_signed_out_at(dir_), before);
}

TEST_F(MarkerTest, LinksAreNotFollowed) {
  std::filesystem::create_directories(dir_);
  const auto elsewhere = root_ / "elsewhere";
  std::ofstream(elsewhere) << "77\n";
  std::filesystem::create_symlink(elsewhere, dir_ / "signed-out-at");
  EXPECT_EQ(read_signed_out_at(dir_), 0);
  write_signed_out_at(dir_);
  std::ifstream in(elsewhere);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "77\n");
}

TEST_F(MarkerTest, DirectoryThatIsNotOursReadsZeroAndIsNotWritten) {
  const auto real = root_ / "real";
  std::filesystem::create_directories(real);
  std::ofstream(real / "signed-out-at") << "77\n";
  std::filesystem::create_directory_symlink(real, dir_);
  EXPECT_EQ(read_signed_out_at(dir_), 0);
  write_signed_out_at(dir_);
  std::ifstream in(real / "signed-out-at");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "77\n");

  if (::geteuid() == 0) {
    const auto foreign = root_ / "foreign";
    std::filesystem::create_directories(foreign);
    std::ofstream(foreign / "signed-out-at") << "77\n";
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_EQ(read_signed_out_at(foreign), 0);
    write_signed_out_at(foreign);
    std::ifstream foreign_in(foreign / "signed-out-at");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(foreign_in), {}), "77\n");
  }
}

TEST_F(MarkerTest, StrictlyIncreasingUnderConcurrentSignOuts) {
  std::filesystem::create_directories(dir_);
  const auto log = root_ / "values";
  std::vector<std::unique_ptr<ChildProcess>> workers;
  for (int i = 0; i < 8; ++i) {
    workers.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{test_tool(), "marker-signouts", dir_.string(), "50", log.string()}));
  }
  for (auto& worker : workers) {
    worker->close_input();
    EXPECT_EQ(worker->wait(), 0);
  }
  std::ifstream in(log);
  std::vector<int64_t> values;
  for (int64_t v = 0; in >> v;) values.push_back(v);
  ASSERT_EQ(values.size(), 400u);
  for (size_t i = 1; i < values.size(); ++i) ASSERT_GT(values[i], values[i - 1]) << i;
  EXPECT_EQ(read_signed_out_at(dir_), values.back());
}

}  // namespace
}  // namespace vemso::signin

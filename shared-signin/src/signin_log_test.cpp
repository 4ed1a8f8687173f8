#include "shared-signin/src/signin_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "shared-signin/tests/scratch_dir_for_test.h"

namespace vemso::signin {
namespace {

TEST(SigninLog, LinesOfManyThreadsStayWhole) {
  const testing::ScratchDir scratch;
  const auto captured = scratch.path() / "stderr";
  const int saved = ::dup(2);
  const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, 2);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([t] {
        for (int i = 0; i < 200; ++i) {
          signin_log("thread " + std::to_string(t) + " line " + std::to_string(i) + " " + std::string(300, 'x'));
        }
      });
    }
  }
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);

  std::ifstream in(captured);
  std::set<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    ASSERT_TRUE(line.starts_with("[vemso-signin] thread ")) << line.substr(0, 40);
    ASSERT_TRUE(line.ends_with(std::string(300, 'x'))) << line.substr(0, 40);
    lines.insert(line);
  }
  EXPECT_EQ(lines.size(), 1600u);
}

}  // namespace
}  // namespace vemso::signin

// Test helper: a child process with pipes on its standard input and output.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vemso::signin::testing {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // kills the child when it still runs

  // The next line of the child's output, without its line feed; empty at the end.
  std::string read_line();
  // Closes the child's standard input.
  void close_input();
  // Waits for the child; its exit code, or -1 when a signal ended it.
  int wait();

 private:
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;
};

// The program that performs single library operations for these tests.
std::string test_tool();

}  // namespace vemso::signin::testing

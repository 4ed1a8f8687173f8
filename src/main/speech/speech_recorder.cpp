#include "src/main/speech/speech_recorder.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vemso::shell::speech_testing {
namespace {

namespace fs = std::filesystem;

// Logs every call as NUL-terminated fields: "call", where its standard output and error
// point, each argument, "end". A speaking run then holds on until the gate file exists
// (or 30 s pass) and leaves the file "done" behind.
constexpr char kRecorder[] = R"(#!/bin/sh
here=${0%/*}
out=$(/bin/readlink /proc/$$/fd/1)
err=$(/bin/readlink /proc/$$/fd/2)
{
  printf 'call\0%s\0%s\0' "$out" "$err"
  for arg in "$@"; do printf '%s\0' "$arg"; done
  printf 'end\0'
} >> "$here/calls.log"
[ "$1" = "-C" ] && exit 0
n=0
while [ ! -e "$here/gate" ] && [ "$n" -lt 600 ]; do /bin/sleep 0.05; n=$((n + 1)); done
: > "$here/done"
)";

fs::path find_on_path(const std::string& search_path, const std::string& name) {
  std::stringstream dirs(search_path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void SpeechRecorderTest::SetUp() {
  const char* path = std::getenv("PATH");
  saved_path_ = path ? path : "";
  which_ = find_on_path(saved_path_, "which");
  ASSERT_FALSE(which_.empty()) << "no which on PATH";
  std::string pattern = (fs::temp_directory_path() / "speech-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  open_gate();
}

void SpeechRecorderTest::TearDown() {
  open_gate();  // lets a recorder that still waits finish
  ::setenv("PATH", saved_path_.c_str(), 1);
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void SpeechRecorderTest::use_path(bool with_which, bool with_client) {
  if (with_which) fs::create_symlink(which_, dir_ / "which");
  if (with_client) install_client();
  ::setenv("PATH", dir_.c_str(), 1);
}

void SpeechRecorderTest::install_client() {
  std::ofstream(dir_ / "spd-say") << kRecorder;
  fs::permissions(dir_ / "spd-say", fs::perms::owner_all);
}

void SpeechRecorderTest::remove_programs() {
  for (const char* name : {"which", "spd-say"}) fs::remove(dir_ / name);
}

void SpeechRecorderTest::open_gate() { std::ofstream(dir_ / "gate").flush(); }
void SpeechRecorderTest::close_gate() { fs::remove(dir_ / "gate"); }
bool SpeechRecorderTest::speech_finished() const { return fs::exists(dir_ / "done"); }

std::vector<Call> SpeechRecorderTest::calls() const {
  std::ifstream in(dir_ / "calls.log", std::ios::binary);
  std::vector<std::string> fields;
  for (std::string field; std::getline(in, field, '\0');) fields.push_back(field);
  std::vector<Call> out;
  for (std::size_t i = 0; i + 2 < fields.size(); ++i) {
    if (fields[i] != "call") continue;
    Call call{fields[i + 1], fields[i + 2], {}};
    std::size_t j = i + 3;
    for (; j < fields.size() && fields[j] != "end"; ++j) call.args.push_back(fields[j]);
    if (j == fields.size()) break;  // still being written
    out.push_back(std::move(call));
    i = j;
  }
  return out;
}

std::vector<Call> SpeechRecorderTest::calls_once(std::size_t count) const {
  std::vector<Call> seen;
  EXPECT_TRUE(eventually([&] {
    seen = calls();
    return seen.size() >= count;
  })) << "only " << seen.size() << " of " << count << " calls were logged";
  return seen;
}

void SpeechRecorderTest::clear_calls() { fs::remove(dir_ / "calls.log"); }

std::string SpeechRecorderTest::own_stdout() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/1", ec).string();
}

}  // namespace vemso::shell::speech_testing

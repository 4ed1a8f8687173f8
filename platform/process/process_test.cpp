/*
 * Tests the process runners with real children, mostly small sh scripts, on a system with /proc.
 * Checks that apply to several runners go through start, which reduces a runner's result to
 * whether it succeeded. A detached child gives back neither status nor output, so scripts report
 * by writing a file into a directory made for the test, and the test polls for it. eventually
 * bounds that polling, and guarded bounds the capture runs that could deadlock.
 */
#include "platform/process/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform::process {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

enum class Runner { Run, Captured, Detached };
// A new Runner has to be added here as well as to the switches in name_of and start, or the loops
// over all runners pass it by.
constexpr Runner kAllRunners[] = {Runner::Run, Runner::Captured, Runner::Detached};

const char* name_of(Runner runner) {
  switch (runner) {
    case Runner::Run: return "run";
    case Runner::Captured: return "run_captured";
    case Runner::Detached: return "start_detached";
  }
  return "?";
}

// Starts the command with the given runner; only the outcome of the start is kept.
Status start(Runner runner, const Command& command) {
  switch (runner) {
    case Runner::Run: {
      Result<ExitStatus> r = run(command);
      // The exit status is dropped: a child that exits with 3 still counts as started, and only an
      // error of the runner itself is passed on.
      if (!r) return err(r.error());
      return {};
    }
    case Runner::Captured: {
      Result<Output> r = run_captured(command);
      if (!r) return err(r.error());
      return {};
    }
    case Runner::Detached: return start_detached(command);
  }
  return err("unknown runner");
}

Command command_of(std::string program, std::vector<std::string> args = {}) {
  Command command;
  command.program = std::move(program);
  command.args = std::move(args);
  return command;
}

// `sh -c script sh args...`: the script sees args as $1...
Command sh(const std::string& script, std::vector<std::string> args = {}) {
  // The second "sh" fills $0. Without it the first of args would land there and the rest would be
  // off by one.
  args.insert(args.begin(), {"-c", script, "sh"});
  return command_of("sh", std::move(args));
}

// Polls until `done` holds; the limit only keeps a broken build from hanging.
bool eventually(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The condition is tested before the clock, so one that already holds returns true without a
  // sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Runs `work` on a thread of its own and stops waiting after a generous limit, so that a
// runner that deadlocks fails the test instead of hanging it.
template <class T>
std::optional<T> guarded(std::function<T()> work) {
  // Shared with the thread, because this function may give up and return first; the thread must
  // still find a live promise. A future from std::async would not do, as its destructor waits for
  // the work.
  auto promise = std::make_shared<std::promise<T>>();
  std::future<T> result = promise->get_future();
  // The thread can outlive the caller's frame, so work has to own what it uses and not refer to
  // the caller's locals.
  std::thread([promise, work = std::move(work)] { promise->set_value(work()); }).detach();
  if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return std::nullopt;
  return result.get();
}

// A file that cannot be opened gives an empty string, so a /proc entry that vanishes in the
// meantime does no harm.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "process-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name only after this
    // call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A command whose script ends by writing one text with `report` to a fresh file; works
  // for every runner, also when nobody waits for the child.
  struct Reporting {
    Command command;
    fs::path report;
  };
  // The report path goes in front as $1. The prelude keeps it in R and shifts, so the script's own
  // args start at $1 again. report writes under a temporary name and then renames, so the file
  // appears with its whole text and wait_for_report never reads half of it.
  Reporting reporting(const std::string& script, std::vector<std::string> args = {}) {
    // The counter gives report-1, report-2 and so on, so a loop within one test cannot take the
    // previous round's file for its own.
    const fs::path report = dir_ / ("report-" + std::to_string(++reports_));
    args.insert(args.begin(), report.string());
    const std::string prelude =
        "R=$1; shift; report() { printf '%s' \"$1\" > \"$R.tmp\" && mv \"$R.tmp\" \"$R\"; }; ";
    return {sh(prelude + script, std::move(args)), report};
  }

  // nullopt means that no report came in time, while an empty string means that the script
  // reported an empty text.
  static std::optional<std::string> wait_for_report(const Reporting& reporting) {
    if (!eventually([&] { return fs::exists(reporting.report); })) return std::nullopt;
    return read_file(reporting.report);
  }

  std::optional<std::string> report_of(Runner runner, const std::string& script) {
    Reporting r = reporting(script);
    Status started = start(runner, r.command);
    if (!started) {
      // The failure is recorded here with the runner's error, and the nullopt then fails the
      // caller's comparison too.
      ADD_FAILURE() << name_of(runner) << ": " << started.error();
      return std::nullopt;
    }
    return wait_for_report(r);
  }

  fs::path dir_;
  int reports_ = 0;
};

// Points one of our standard descriptors at a file for the life of the object.
class RedirectedFd {
 public:
  RedirectedFd(int fd, const fs::path& file) : fd_(fd), saved_(::dup(fd)) {
    // O_RDWR lets the same file stand in for input or output. O_CLOEXEC covers only this first
    // descriptor: the copy dup2 makes does not have it, so a child can inherit the redirected
    // stream.
    const int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ::dup2(opened, fd_);
    ::close(opened);
  }
  // A copy would restore and close saved_ a second time.
  RedirectedFd(const RedirectedFd&) = delete;
  RedirectedFd& operator=(const RedirectedFd&) = delete;
  ~RedirectedFd() {
    ::dup2(saved_, fd_);
    ::close(saved_);
  }

 private:
  int fd_;
  // Duplicate of the original descriptor, owned here until the destructor puts it back.
  int saved_;
};

TEST_F(ProcessTest, ExitCodesAndSignalsAreReported) {
  struct Case {
    const char* script;
    std::optional<int> code;
    std::optional<int> signal;
  };
  // $$ is the shell itself, so the signal ends the very process the runner waits for, and the code
  // stays empty.
  const Case cases[] = {
      {"exit 0", 0, std::nullopt},       {"exit 3", 3, std::nullopt},
      {"exit 255", 255, std::nullopt},   {"kill -TERM $$", std::nullopt, 15},
      {"kill -KILL $$", std::nullopt, 9}, {"echo out; kill -SEGV $$", std::nullopt, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Result<ExitStatus> waited = run(sh(c.script));
    ASSERT_TRUE(waited) << waited.error();
    EXPECT_EQ(waited->code, c.code);
    EXPECT_EQ(waited->signal, c.signal);
    // For a signal c.code is nullopt, which does not equal 0, so success() has to be false there
    // too.
    EXPECT_EQ(waited->success(), c.code == 0);

    Result<Output> captured = run_captured(sh(c.script));
    ASSERT_TRUE(captured) << captured.error();
    EXPECT_EQ(captured->status.code, c.code);
    EXPECT_EQ(captured->status.signal, c.signal);
  }
}

TEST_F(ProcessTest, NulBytesAreRefusedBeforeAnythingStarts) {
  const fs::path marker = dir_ / "started";
  const std::string touch = "touch '" + marker.string() + "'";
  // The explicit length keeps the NUL and what follows it. A plain literal would stop at "sh", and
  // the command would be a valid one that runs the script.
  Command in_program = command_of(std::string("sh\0x", 4), {"-c", touch});
  Command in_argument = sh(touch, {std::string("a\0b", 3)});
  Command in_env_value = sh(touch);
  in_env_value.env = {{"PLATFORM_TEST", std::string("a\0b", 3)}};
  Command in_env_key = sh(touch);
  in_env_key.env = {{std::string("K\0EY", 4), "v"}};
  struct Case {
    const char* what;
    Command command;
    const char* error;
  };
  const Case cases[] = {
      {"program", in_program, "nul byte found in argument"},
      {"argument", in_argument, "nul byte found in argument"},
      {"env value", in_env_value, "nul byte found in environment"},
      {"env key", in_env_key, "nul byte found in environment"},
  };
  for (const Case& c : cases) {
    for (Runner runner : kAllRunners) {
      SCOPED_TRACE(std::string(c.what) + " / " + name_of(runner));
      Status started = start(runner, c.command);
      ASSERT_FALSE(started);
      EXPECT_EQ(started.error(), c.error);
    }
  }
  // Each of the commands would create the marker if it ran, so its absence shows that the refusal
  // comes before the start.
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ProcessTest, AProgramThatCannotStartGivesTheSystemsText) {
  const fs::path not_executable = dir_ / "plain-file";
  // The temporary stream is closed at the end of this statement, so the text is on file before the
  // permissions change.
  std::ofstream(not_executable) << "#!/bin/sh\nexit 0\n";
  // No execute bit is left for anyone, which stops even root, so the case also holds when the
  // tests run as root.
  fs::permissions(not_executable, fs::perms::owner_read | fs::perms::owner_write);
  struct Case {
    std::string program;
    const char* error;
  };
  // The first name has no slash and goes through the PATH search; the other two are paths and are
  // tried as they stand.
  const Case cases[] = {
      {"platform-test-no-such-program", "No such file or directory (os error 2)"},
      {(dir_ / "missing" / "program").string(), "No such file or directory (os error 2)"},
      {not_executable.string(), "Permission denied (os error 13)"},
  };
  for (const Case& c : cases) {
    for (Runner runner : kAllRunners) {
      SCOPED_TRACE(c.program + " / " + name_of(runner));
      Status started = start(runner, command_of(c.program));
      ASSERT_FALSE(started);
      EXPECT_EQ(started.error(), c.error);
    }
  }
}

TEST_F(ProcessTest, ArgumentsReachTheChildUntouched) {
  // Several of these would change if a shell read them again: spaces split, $HOME and * expand,
  // and ; ends a command. The brackets in the script make the empty argument visible as [].
  const std::vector<std::string> args = {"two words", "$HOME", "*", "; exit 7", "'\"\\",
                                         "",          "-n",    "ومسو"};
  Result<Output> r =
      run_captured(sh("for a in \"$@\"; do printf '[%s]' \"$a\"; done", args));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->out, "[two words][$HOME][*][; exit 7]['\"\\][][-n][ومسو]");
  EXPECT_TRUE(r->status.success());
}

TEST_F(ProcessTest, CapturedOutputKeepsBothStreamsWhole) {
  // Each stream far beyond a pipe's buffer, in both orders: a reader that drains one
  // stream before the other stalls the child for good.
  const std::string big = "4194304";
  struct Case {
    const char* what;
    std::string script;
    std::string out;
    std::string err;
  };
  // The byte case expects exactly 5 bytes on standard output, NUL and CR LF included, so any
  // handling as text would show. The large cases send 4194304 bytes per stream, 64 times the usual
  // Linux pipe buffer of 65536.
  const Case cases[] = {
      {"small", "printf out; printf err >&2", "out", "err"},
      {"bytes kept as they are", "printf 'a\\000\\377\\r\\n'; printf 'b\\000' >&2",
       std::string("a\0\377\r\n", 5), std::string("b\0", 2)},
      {"nothing", "true", "", ""},
      {"large stderr first",
       "head -c " + big + " /dev/zero | tr '\\0' e >&2; head -c " + big + " /dev/zero | tr '\\0' o",
       std::string(4194304, 'o'), std::string(4194304, 'e')},
      {"large stdout first",
       "head -c " + big + " /dev/zero | tr '\\0' o; head -c " + big + " /dev/zero | tr '\\0' e >&2",
       std::string(4194304, 'o'), std::string(4194304, 'e')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The outer optional is empty when the call did not return in time; the inner Result is the
    // runner's own answer.
    std::optional<Result<Output>> finished =
        guarded<Result<Output>>([script = c.script] { return run_captured(sh(script)); });
    ASSERT_TRUE(finished) << "run_captured never returned";
    Result<Output>& r = *finished;
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->status.success());
    EXPECT_EQ(r->out.size(), c.out.size());
    // Compared as a bool, since EXPECT_EQ would print both strings on a mismatch, up to 4 MiB
    // each. The size checks give the readable hint.
    EXPECT_TRUE(r->out == c.out);
    EXPECT_EQ(r->err.size(), c.err.size());
    EXPECT_TRUE(r->err == c.err);
  }
}

TEST_F(ProcessTest, CapturedRunReadsStandardInputFromTheNullDevice) {
  // The child looks up its own descriptor 0, whose link in /proc names the opened file. The line
  // end in the expected text comes from readlink.
  Command command = command_of("readlink", {"/proc/self/fd/0"});
  command.stdin_mode = Stdio::Inherit;  // ignored: this runner always uses the null device
  Result<Output> r = run_captured(command);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->out, "/dev/null\n");
}

TEST_F(ProcessTest, StreamModesAreHonoured) {
  // Our own descriptor points at a file, so an inherited stream is told from the null device.
  const fs::path ours = dir_ / "our-stream";
  for (int fd = 0; fd < 3; ++fd) {
    for (Stdio mode : {Stdio::Inherit, Stdio::Null}) {
      // run_captured is left out because it chooses the three streams itself and ignores the
      // command's modes.
      for (Runner runner : {Runner::Run, Runner::Detached}) {
        SCOPED_TRACE("fd " + std::to_string(fd) + " / " + name_of(runner));
        // Inside $(...) readlink's own standard output is the substitution's pipe, so /proc/self
        // would give the wrong answer for descriptor 1. $$ still names the main shell, whose
        // streams are under test.
        Reporting r = reporting("v=$(readlink /proc/$$/fd/$1); report \"$v\"", {std::to_string(fd)});
        // Indexed by descriptor number, so the order must stay input, output, error.
        Stdio* modes[] = {&r.command.stdin_mode, &r.command.stdout_mode, &r.command.stderr_mode};
        *modes[fd] = mode;
        Status started;
        {
          // Our stream is restored as soon as start returns, before any assertion prints. A
          // detached child is not affected, as it got its own copy when it was spawned.
          RedirectedFd redirected(fd, ours);
          started = start(runner, r.command);
        }
        ASSERT_TRUE(started) << started.error();
        EXPECT_EQ(wait_for_report(r), mode == Stdio::Null ? std::string("/dev/null") : ours.string());
      }
    }
  }
}

TEST_F(ProcessTest, EnvironmentAdditionsSitOnTopOfOurs) {
  ::setenv("PLATFORM_TEST_KEPT", "kept", 1);
  ::setenv("PLATFORM_TEST_OVERRIDDEN", "old", 1);
  // Returns only the PLATFORM_TEST_ lines, sorted, so the expectations depend neither on the rest
  // of our environment nor on its order. If the run fails the list is empty and the matchers fail.
  auto child_env = [](std::vector<std::pair<std::string, std::string>> additions) {
    Command command = command_of("env");
    command.env = std::move(additions);
    Result<Output> r = run_captured(command);
    std::vector<std::string> ours;
    if (!r) return ours;
    std::istringstream lines(r->out);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("PLATFORM_TEST_")) ours.push_back(line);
    }
    std::sort(ours.begin(), ours.end());
    return ours;
  };
  EXPECT_THAT(child_env({}), ElementsAre("PLATFORM_TEST_KEPT=kept", "PLATFORM_TEST_OVERRIDDEN=old"));
  // The overridden key must show its new value only, without the old line beside it, and the key
  // given twice must come out once with the later value.
  EXPECT_THAT(child_env({{"PLATFORM_TEST_ADDED", "added"},
                         {"PLATFORM_TEST_OVERRIDDEN", "new"},
                         {"PLATFORM_TEST_EMPTY", ""},
                         {"PLATFORM_TEST_TWICE", "first"},
                         {"PLATFORM_TEST_TWICE", "second"}}),
              ElementsAre("PLATFORM_TEST_ADDED=added", "PLATFORM_TEST_EMPTY=",
                          "PLATFORM_TEST_KEPT=kept", "PLATFORM_TEST_OVERRIDDEN=new",
                          "PLATFORM_TEST_TWICE=second"));
  ::unsetenv("PLATFORM_TEST_KEPT");
  ::unsetenv("PLATFORM_TEST_OVERRIDDEN");
}

TEST_F(ProcessTest, NoDescriptorOfOursReachesTheChild) {
  // Deliberately inheritable descriptors, as careless code elsewhere in the process makes them.
  const int leaky = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(leaky, 0);
  // The copy has no close-on-exec flag, and its fixed number gives the scripts below something to
  // look for.
  ASSERT_EQ(::dup2(leaky, 200), 200);
  int leaky_pipe[2];
  ASSERT_EQ(::pipe(leaky_pipe), 0);

  // ls holds its own directory descriptor, the lowest free one: 3, unless something leaked.
  Result<Output> listed = run_captured(command_of("ls", {"/proc/self/fd"}));
  ASSERT_TRUE(listed) << listed.error();
  EXPECT_EQ(listed->out, "0\n1\n2\n3\n");

  for (Runner runner : kAllRunners) {
    SCOPED_TRACE(name_of(runner));
    EXPECT_EQ(report_of(runner, "[ -e /proc/$$/fd/200 ] && report leaked || report clean"),
              std::string("clean"));
  }
  ::close(leaky);
  ::close(200);
  ::close(leaky_pipe[0]);
  ::close(leaky_pipe[1]);
}

TEST_F(ProcessTest, DetachedChildRunsOnItsOwnAndIsReaped) {
  const fs::path pid_file = dir_ / "pid";
  const fs::path release = dir_ / "release";
  const fs::path finished = dir_ / "finished";
  // The child waits for the release file (bounded, so a runner that waits still returns).
  const std::string script =
      "echo $$ > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"; i=0; "
      "while [ ! -e \"$2\" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done; "
      "echo done > \"$3\"";
  Status started = start_detached(sh(script, {pid_file.string(), release.string(),
                                              finished.string()}));
  ASSERT_TRUE(started) << started.error();
  // A runner that waited would sit through the script's 300 rounds of 0.1 s, about 30 seconds, and
  // return only after the child had written this file.
  EXPECT_FALSE(fs::exists(finished)) << "start_detached waited for the child";

  ASSERT_TRUE(eventually([&] { return fs::exists(pid_file); }));
  std::string pid = read_file(pid_file);
  // echo ends the pid with a newline, which would otherwise become part of the /proc path.
  pid.erase(pid.find('\n'));
  const fs::path proc_entry = fs::path("/proc") / pid;
  std::ofstream(release) << "go";
  ASSERT_TRUE(eventually([&] { return fs::exists(finished); }));
  // A zombie keeps its /proc entry until it is waited for, so the entry disappears only once the
  // child has been reaped.
  EXPECT_TRUE(eventually([&] { return !fs::exists(proc_entry); }))
      << "child " << pid << " left behind: " << read_file(proc_entry / "stat");
}

TEST_F(ProcessTest, CurrentExecutableIsThisProgram) {
  Result<std::string> self = current_executable();
  ASSERT_TRUE(self) << self.error();
  EXPECT_TRUE(fs::path(*self).is_absolute());
  // Running the path shows that it names this program. --gtest_list_tests prints names without
  // running tests, so the child does not start further copies of itself.
  Result<Output> listed = run_captured(
      command_of(*self, {"--gtest_list_tests", "--gtest_filter=ProcessTest.CurrentExecutable*"}));
  ASSERT_TRUE(listed) << listed.error();
  EXPECT_THAT(listed->out, HasSubstr("CurrentExecutableIsThisProgram"));
}

}  // namespace
}  // namespace platform::process

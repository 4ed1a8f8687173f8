/*
 * Starts children with posix_spawnp and collects how they ended with waitpid. spawn_child refuses
 * NUL bytes first, then builds the arguments, environment, descriptor actions and signal settings
 * as locals that must live until posix_spawnp returns. The child gets the three streams described
 * by ChildStdio and no other descriptor of ours. A pid from spawn_child has to be passed to
 * wait_child once, or the child stays a zombie after it ends.
 */
#include "platform/process/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/os_error.h"

namespace platform::process::detail {
namespace {

bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The system takes C strings, which end at the first NUL, so "a\0b" would silently reach the child
// as "a".
Status check_for_nul(const Command& command) {
  if (has_nul(command.program)) return err("nul byte found in argument");
  for (const auto& arg : command.args) {
    if (has_nul(arg)) return err("nul byte found in argument");
  }
  for (const auto& [key, value] : command.env) {
    if (has_nul(key) || has_nul(value)) return err("nul byte found in environment");
  }
  return {};
}

// Our environment with the command's additions; a later entry for a key wins.
std::vector<std::string> merged_environment(const Command& command) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const auto& [key, value] : command.env) {
    // With the '=' included, the key PATH matches "PATH=/bin" but not "PATHEXT=x".
    const std::string prefix = key + "=";
    std::string line = prefix + value;
    bool replaced = false;
    // The search also covers additions already appended, which is how a repeated key keeps its
    // last value. It does not stop at the first match, so duplicates inherited from our
    // environment are all replaced.
    for (auto& existing : entries) {
      if (existing.starts_with(prefix)) {
        existing = line;
        replaced = true;
      }
    }
    if (!replaced) entries.push_back(std::move(line));
  }
  return entries;
}

// A NULL-terminated array of pointers into `strings`, which must outlive it.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  // The vector must not grow after this: a short string may keep its text inside the object, which
  // moves on reallocation.
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// A posix_spawn helper object, destroyed with its owner.
template <class T, int (*init)(T*), int (*destroy)(T*)>
struct SpawnObject {
  T value;
  // Runs after value is declared. The result is kept so that the owner can report it and the
  // destructor skips an object whose init failed.
  int init_error = init(&value);
  SpawnObject() = default;
  SpawnObject(const SpawnObject&) = delete;
  SpawnObject& operator=(const SpawnObject&) = delete;
  ~SpawnObject() {
    if (init_error == 0) destroy(&value);
  }
};
using FileActions = SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                posix_spawn_file_actions_destroy>;
using SpawnAttributes = SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

int add_stream_actions(posix_spawn_file_actions_t& actions, const ChildStdio& stdio) {
  // Actions run in the order they are added, so closing from 3 up has to come last; the pipe ends
  // to be duplicated may lie in that range.
  for (int target = 0; target < 3; ++target) {
    const ChildStream& stream = stdio[static_cast<std::size_t>(target)];
    int rc = 0;
    // A given descriptor goes before the mode, which is how run_captured passes its pipes along
    // with Stdio::Inherit. Inherit with a negative fd adds no action, and the child keeps our
    // stream.
    if (stream.fd >= 0) {
      rc = posix_spawn_file_actions_adddup2(&actions, stream.fd, target);
    } else if (stream.mode == Stdio::Null) {
      rc = posix_spawn_file_actions_addopen(&actions, target, "/dev/null", O_RDWR, 0);
    }
    if (rc != 0) return rc;
  }
  // Whatever we have open, with or without close-on-exec, stays with us.
  return posix_spawn_file_actions_addclosefrom_np(&actions, 3);
}

// Threads of ours may block signals or ignore SIGPIPE (TLS code does); the child must not
// inherit either.
int set_default_signals(posix_spawnattr_t& attr) {
  sigset_t none;
  sigemptyset(&none);
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  if (int rc = posix_spawnattr_setsigmask(&attr, &none); rc != 0) return rc;
  if (int rc = posix_spawnattr_setsigdefault(&attr, &pipe_only); rc != 0) return rc;
  // Without these flags posix_spawnp ignores both sets.
  return posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

}  // namespace

ChildStdio stdio_of(const Command& command) {
  return {ChildStream{command.stdin_mode}, ChildStream{command.stdout_mode},
          ChildStream{command.stderr_mode}};
}

Result<pid_t> spawn_child(const Command& command, const ChildStdio& stdio) {
  if (Status checked = check_for_nul(command); !checked) return err(checked.error());

  std::vector<std::string> argv_strings;
  argv_strings.reserve(command.args.size() + 1);
  argv_strings.push_back(command.program);
  argv_strings.insert(argv_strings.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv = pointers_to(argv_strings);

  // Declared outside the branch because env may point into them until the spawn call.
  std::vector<std::string> env_strings;
  std::vector<char*> envp;
  char** env = environ;
  if (!command.env.empty()) {
    env_strings = merged_environment(command);
    envp = pointers_to(env_strings);
    env = envp.data();
  }

  FileActions actions;
  // The posix_spawn functions return the error number and do not report through errno, so the text
  // is made from the result.
  if (actions.init_error != 0) return err(os_error_text(actions.init_error));
  if (int rc = add_stream_actions(actions.value, stdio); rc != 0) return err(os_error_text(rc));
  SpawnAttributes attributes;
  if (attributes.init_error != 0) return err(os_error_text(attributes.init_error));
  if (int rc = set_default_signals(attributes.value); rc != 0) return err(os_error_text(rc));

  pid_t pid = -1;
  // glibc reports a failed exec here, so a missing program is an error, not a child's 127.
  const int rc =
      posix_spawnp(&pid, argv[0], &actions.value, &attributes.value, argv.data(), env);
  if (rc != 0) return err(os_error_text(rc));
  return pid;
}

Result<ExitStatus> wait_child(pid_t pid) {
  int status = 0;
  // A signal handled by this thread can interrupt the wait, which is then simply repeated.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return err(last_os_error_text());
  }
  ExitStatus result;
  // With options 0 waitpid does not report stopped children. "exit 3" sets code to 3 and leaves
  // signal empty; an end by SIGTERM sets signal to 15 and leaves code empty.
  if (WIFEXITED(status)) {
    result.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace platform::process::detail

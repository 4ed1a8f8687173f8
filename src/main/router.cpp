#include "src/main/router.h"

#include <map>
#include <string>

#include "platform/runtime/runtime.h"
#include "src/main/open_window.h"
#include "src/main/own_page.h"
#include "src/main/speech/speech_commands.h"
#include "src/main/window_control.h"

namespace vemso::shell {

namespace {

using window_shell::CommandCall;
using platform::runtime::Task;

// A body that runs on the main thread before the router returns (inline or its own routine).
using MainThreadBody = void (*)(CommandCall&);
// A body that runs as a detached task on the async run time.
using TaskBody = Task (*)(CommandCall);

struct Route {
  MainThreadBody main_thread = nullptr;
  TaskBody task = nullptr;
};

const std::map<std::string, Route, std::less<>>& routes() {
  static const std::map<std::string, Route, std::less<>> table = {
      {"tts_stop", {tts_stop_command, nullptr}},
      {"tts_speak", {tts_speak_command, nullptr}},
      {"tts_available", {tts_available_command, nullptr}},
      {"vemso_gate_open", {vemso_gate_show, nullptr}},
      {"vemso_gate_show", {vemso_gate_show, nullptr}},
      {"vemso_app_ready", {vemso_app_ready, nullptr}},
      {"vemso_window_ctl", {nullptr, vemso_window_ctl}},
      {"vemso_open_window", {nullptr, vemso_open_window}},
      {"vemso_open_app_window", {vemso_open_app_window, nullptr}},
  };
  return table;
}

}  // namespace

bool dispatch_command(CommandCall& call) {
  const auto& table = routes();
  const auto it = table.find(call.name());
  if (it == table.end()) return false;
  if (it->second.main_thread) {
    it->second.main_thread(call);
  } else {
    platform::runtime::spawn(it->second.task(std::move(call)));
  }
  return true;
}

}  // namespace vemso::shell

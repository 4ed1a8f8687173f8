// The window shell's process-wide state, set up once by AppBuilder::build.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "platform/glib/glib_handles.h"
#include "window_shell/app.h"

namespace window_shell {

using platform::glib::GCharsPtr;
using platform::glib::GErrorSlot;
using platform::glib::GObjectPtr;

struct ShellState {
  std::unique_ptr<const ShellContext> context;
  CommandHandler handler;
  SetupHook setup;
  GObjectPtr<WebKitWebContext> web_context;
  std::string invoke_key;
  std::vector<std::string> global_scripts;  // the context's global API scripts, key filled in
  int exit_code = 0;
  bool built = false;
};

ShellState& shell();

// Handles a request on the command channel (main thread).
void handle_ipc_request(WebKitURISchemeRequest* request);
// Serves the embedded assets (main thread).
void handle_local_request(WebKitURISchemeRequest* request);
// Answers a "plugin:" command; the call is answered whatever happens.
void handle_core_command(CommandCall& call);
// Drops the page's event listeners of a web view whose page changed.
void forget_listeners(WebKitWebView* webview);

// A random key from the kernel's random source, as hex.
std::string make_invoke_key();
// Makes the shared web context: persistent website data under the identifier, the schemes.
GObjectPtr<WebKitWebContext> make_web_context(std::string_view identifier);
// Ends the loop with `code`.
void quit_loop(int code);

}  // namespace window_shell

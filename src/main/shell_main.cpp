// The program's entry: builds the context, answers the command-line options, opens the shell.
#include <pthread.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "build_config.h"
#include "config/app_context.h"
#include "shared-signin/src/signin_cli.h"
#include "src/main/display_title.h"
#include "src/main/router.h"
#include "src/main/setup_shell.h"
#include "src/main/start_address.h"
#include "window_shell/app.h"

namespace {

using vemso::config::AppContext;

[[noreturn]] void fatal(const std::string& message) {
  std::cerr << message << std::endl;
  std::abort();
}

// The context is built on a thread with an 8 MiB stack, whatever the main thread's size.
AppContext build_context_on_big_stack(vemso::config::EmbeddedAssetSet assets) {
  struct Job {
    vemso::config::EmbeddedAssetSet assets;
    std::optional<AppContext> context;
  } job{std::move(assets), std::nullopt};
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, 8u << 20) != 0 ||
      pthread_create(
          &thread, &attr,
          [](void* p) -> void* {
            auto* j = static_cast<Job*>(p);
            j->context.emplace(vemso::config::build_app_context(std::move(j->assets)));
            return nullptr;
          },
          &job) != 0) {
    fatal("unable to create thread with 8MiB stack");
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  if (!job.context) std::abort();
  return std::move(*job.context);
}

}  // namespace

int main(int argc, char** argv) {
  auto context = build_context_on_big_stack(vemso::config::EmbeddedAssetSet::built_in());

  std::vector<std::string> args(argv, argv + argc);
  vemso::signin::run_signin_cli_mode(args);  // ends the process when an option is present

  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);

  std::string start_url = vemso::shell::choose_start_url(args, vemso::build::kPanelAddress);
  std::string title = vemso::shell::display_title();

  window_shell::AppBuilder builder(std::make_unique<AppContext>(std::move(context)));
  builder.command_handler(vemso::shell::dispatch_command)
      .setup([title = std::move(title), start_url = std::move(start_url)](window_shell::App& app) mutable {
        return vemso::shell::setup_shell(app, std::move(title), std::move(start_url));
      });
  auto app = builder.build();
  if (!app) fatal("error while running vemso desktop shell: " + app.error());
  std::exit(app->run());
}

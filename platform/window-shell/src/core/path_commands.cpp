// "plugin:path|...": the lexical operations of path_ops.h and the user's directories.
//
// resolve_directory {directory, path?} answers one of these directories, with `path` joined
// to it when given:
//   "home"                              the home directory
//   "config", "data", "cache"           the XDG base directories
//   "runtime"                           XDG_RUNTIME_DIR; an error when it is not set
//   "temp"                              the temporary directory
//   "desktop", "document", "download", "picture", "video", "audio", "public", "template"
//                                       the XDG user directories; an error when not set up
//   "app_config", "app_data", "app_cache"  the application's own, named by its identifier,
//                                       inside "config", "data" and "cache"
#include <glib.h>

#include <map>
#include <memory>

#include "core_support.h"
#include "path_ops.h"
#include "platform/glib/glib_handles.h"
#include "../shell_state.h"

namespace window_shell::core {

namespace {

using nlohmann::json;

Reply join(const CommandCall& call) {
  auto paths = required_text_list(call, "paths");
  if (!paths) return platform::err(paths.error());
  return json(path_ops::join(*paths));
}

Reply resolve(const CommandCall& call) {
  auto paths = required_text_list(call, "paths");
  if (!paths) return platform::err(paths.error());
  const platform::glib::GCharsPtr cwd(g_get_current_dir());
  return json(path_ops::resolve(*paths, cwd.get()));
}

// A handler that answers `op` of the required `path` argument.
template <auto op>
Reply of_path(const CommandCall& call) {
  auto path = call.required_text("path");
  if (!path) return platform::err(path.error());
  return json(op(*path));
}

Reply basename(const CommandCall& call) {
  auto path = call.required_text("path");
  if (!path) return platform::err(path.error());
  auto ext = call.optional_text("ext");
  if (!ext) return platform::err(ext.error());
  return json(path_ops::basename(*path, ext->value_or("")));
}

const char* config_dir() { return g_get_user_config_dir(); }
const char* data_dir() { return g_get_user_data_dir(); }
const char* cache_dir() { return g_get_user_cache_dir(); }
const char* runtime_dir() { return g_getenv("XDG_RUNTIME_DIR"); }
template <GUserDirectory which>
const char* user_dir() {
  return g_get_user_special_dir(which);
}

struct Directory {
  const char* (*base)();  // null or empty: this system has none
  bool own = false;       // the application's own, inside `base`
};

const std::map<std::string, Directory, std::less<>>& directories() {
  static const std::map<std::string, Directory, std::less<>> table = {
      {"home", {g_get_home_dir}},
      {"config", {config_dir}},
      {"data", {data_dir}},
      {"cache", {cache_dir}},
      {"runtime", {runtime_dir}},
      {"temp", {g_get_tmp_dir}},
      {"desktop", {user_dir<G_USER_DIRECTORY_DESKTOP>}},
      {"document", {user_dir<G_USER_DIRECTORY_DOCUMENTS>}},
      {"download", {user_dir<G_USER_DIRECTORY_DOWNLOAD>}},
      {"picture", {user_dir<G_USER_DIRECTORY_PICTURES>}},
      {"video", {user_dir<G_USER_DIRECTORY_VIDEOS>}},
      {"audio", {user_dir<G_USER_DIRECTORY_MUSIC>}},
      {"public", {user_dir<G_USER_DIRECTORY_PUBLIC_SHARE>}},
      {"template", {user_dir<G_USER_DIRECTORY_TEMPLATES>}},
      {"app_config", {config_dir, true}},
      {"app_data", {data_dir, true}},
      {"app_cache", {cache_dir, true}},
  };
  return table;
}

platform::Result<std::string> directory_path(const CommandCall& call, const std::string& name) {
  const auto it = directories().find(name);
  if (it == directories().end()) {
    return platform::err(argument_error_text(call.name(), "directory", "unknown directory `" + name + "`"));
  }
  const char* base = it->second.base();
  if (!base || !*base) return platform::err("the " + name + " directory is not set on this system");
  if (!it->second.own) return std::string(base);
  return path_ops::join(std::vector<std::string>{base, std::string(shell().context->identifier())});
}

Reply resolve_directory(const CommandCall& call) {
  auto directory = call.required_text("directory");
  if (!directory) return platform::err(directory.error());
  auto path = call.optional_text("path");
  if (!path) return platform::err(path.error());
  auto base = directory_path(call, *directory);
  if (!base) return platform::err(base.error());
  if (!*path) return json(*base);
  return json(path_ops::join(std::vector<std::string>{*base, **path}));
}

constexpr Route kRoutes[] = {
    {"resolve_directory", resolve_directory},
    {"resolve", resolve},
    {"normalize", of_path<path_ops::normalize>},
    {"join", join},
    {"dirname", of_path<path_ops::dirname>},
    {"extname", of_path<path_ops::extname>},
    {"basename", basename},
    {"is_absolute", of_path<path_ops::is_absolute>},
};

}  // namespace

std::span<const Route> path_routes() { return kRoutes; }

}  // namespace window_shell::core

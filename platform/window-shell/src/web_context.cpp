/*
 * Builds the web context that the application's windows share. It creates the data and cache
 * directories, ties the context to them, stores cookies there, and then registers the two custom
 * schemes, whose requests go to the handlers for commands and local assets.
 */
#include <glib/gstdio.h>

#include <memory>
#include <string>

#include "shell_state.h"
#include "window_shell/global_api.h"

namespace window_shell {

namespace {


// Fits WebKit's callback signature; no user data is needed because the handlers reach their state
// through shell().
void on_ipc_scheme(WebKitURISchemeRequest* request, gpointer) { handle_ipc_request(request); }
void on_local_scheme(WebKitURISchemeRequest* request, gpointer) { handle_local_request(request); }

}  // namespace

GObjectPtr<WebKitWebContext> make_web_context(std::string_view identifier) {
  const std::string id(identifier);
  // All windows of one application keep their website data in one persistent place, shared by
  // every instance, so a sign-in survives restarts.
  GCharsPtr data_dir(g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr));
  GCharsPtr cache_dir(g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr));
  // Mode 0700 lets only the user enter the directories, which hold cookies and site data.
  g_mkdir_with_parents(data_dir.get(), 0700);
  g_mkdir_with_parents(cache_dir.get(), 0700);

  auto manager = GObjectPtr<WebKitWebsiteDataManager>(webkit_website_data_manager_new(
      "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
  auto context = GObjectPtr<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(manager.get()));

  GCharsPtr cookies(g_build_filename(data_dir.get(), "cookies.sqlite", nullptr));
  // Cookies need this call of their own, because WebKit keeps them in memory only unless a storage
  // file is set.
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()),
                                               cookies.get(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

  const std::string ipc(kIpcScheme), local(kLocalScheme);
  webkit_web_context_register_uri_scheme(context.get(), ipc.c_str(), on_ipc_scheme, nullptr, nullptr);
  webkit_web_context_register_uri_scheme(context.get(), local.c_str(), on_local_scheme, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
  for (const std::string* scheme : {&ipc, &local}) {
    // Secure registration keeps calls from pages loaded over TLS from being blocked as mixed
    // content, and CORS registration allows requests to these schemes from other origins.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme->c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme->c_str());
  }
  return context;
}

}  // namespace window_shell

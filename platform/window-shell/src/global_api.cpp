/*
 * Exposes the embedded script bytes as a view; the stored size sets its length, so no terminator
 * is needed.
 */
#include "window_shell/global_api.h"

#include <cstddef>

namespace window_shell::detail {
extern const unsigned char global_api_js[];
extern const std::size_t global_api_js_size;
}  // namespace window_shell::detail

namespace window_shell {

std::string_view global_api_script() {
  return {reinterpret_cast<const char*>(detail::global_api_js), detail::global_api_js_size};
}

}  // namespace window_shell

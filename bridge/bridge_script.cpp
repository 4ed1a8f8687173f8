#include "bridge/bridge_script.h"

#include <cstddef>

namespace vemso::embedded {
extern const unsigned char bridge_js[];
extern const std::size_t bridge_js_size;
}  // namespace vemso::embedded

namespace vemso::bridge {

std::string_view bridge_script() {
  return {reinterpret_cast<const char*>(embedded::bridge_js), embedded::bridge_js_size};
}

}  // namespace vemso::bridge

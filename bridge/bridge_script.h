#pragma once

#include <string_view>

namespace vemso::bridge {

// The bridge script injected into every window, as built.
std::string_view bridge_script();

}  // namespace vemso::bridge

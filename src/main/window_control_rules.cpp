/*
 * Turns the raw arguments of a window command into an op and a bounded size, without touching a
 * window.
 */
#include "src/main/window_control_rules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vemso::shell {

std::optional<WindowOp> parse_window_op(std::string_view op) {
  static constexpr std::array<std::pair<std::string_view, WindowOp>, 7> kOps{{
      {"size", WindowOp::Size},
      {"framed", WindowOp::Framed},
      {"frameless", WindowOp::Frameless},
      {"fullscreen", WindowOp::Fullscreen},
      {"close", WindowOp::Close},
      {"front", WindowOp::Front},
      {"maximize", WindowOp::Maximize},
  }};
  // string_view equality compares length too, so "size " or a trailing NUL does not match.
  for (const auto& [name, value] : kOps) {
    if (name == op) return value;
  }
  return std::nullopt;
}

InnerSize apply_size_limits(std::optional<double> width, std::optional<double> height, const SizeLimits& limits) {
  // The default is clamped as well. With kWindowCtlLimits, width 100 and no height give 320 x 800.
  // std::clamp needs each minimum to be no greater than its maximum.
  return {std::clamp(width.value_or(limits.default_width), limits.min_width, limits.max_width),
          std::clamp(height.value_or(limits.default_height), limits.min_height, limits.max_height)};
}

}  // namespace vemso::shell

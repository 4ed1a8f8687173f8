// The pure rules of vemso_window_ctl: which op a text names and the size a "size" op sets.
#pragma once

#include <optional>
#include <string_view>

namespace vemso::shell {

enum class WindowOp { Size, Framed, Frameless, Fullscreen, Close, Front, Maximize };

// The op named by exactly these bytes; nothing for any other text (no case folding, no trim).
std::optional<WindowOp> parse_window_op(std::string_view op);

inline constexpr std::string_view kUnknownWindowOp = "vemso_window_ctl: unknown op";

// Inclusive limits of an inner size in logical pixels, with the size taken when none is given.
struct SizeLimits {
  double default_width, default_height;
  double min_width, min_height;
  double max_width, max_height;
};

struct InnerSize {
  double width = 0;
  double height = 0;
  bool operator==(const InnerSize&) const = default;
};

// Each side: the given value or its default, raised to the lowest and lowered to the highest
// limit. Fractions pass unchanged.
InnerSize apply_size_limits(std::optional<double> width, std::optional<double> height, const SizeLimits& limits);

// The limits of "size": lower than a new window's, so a page can shrink its window further.
inline constexpr SizeLimits kWindowCtlLimits{1280, 800, 320, 240, 7680, 4320};

}  // namespace vemso::shell

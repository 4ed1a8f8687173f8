/*
 * Table tests for the two pure functions behind the window commands. The size table runs
 * apply_size_limits with two sets of limits, so a change to either set or to the clamping shows up
 * as a named case.
 */
#include "src/main/window_control_rules.h"

#include <gtest/gtest.h>

#include "src/main/open_window_rules.h"

namespace vemso::shell {
namespace {

TEST(ParseWindowOp, MatchesTheSevenNamesExactly) {
  // Near misses follow the seven names: other case, blanks at either end, a prefix, and ops that
  // do not exist. The entry with a NUL gives its length, 5, because a plain literal would end at
  // the NUL and equal "size".
  const std::pair<std::string_view, std::optional<WindowOp>> cases[] = {
      {"size", WindowOp::Size},
      {"framed", WindowOp::Framed},
      {"frameless", WindowOp::Frameless},
      {"fullscreen", WindowOp::Fullscreen},
      {"close", WindowOp::Close},
      {"front", WindowOp::Front},
      {"maximize", WindowOp::Maximize},
      {"Size", std::nullopt},
      {"size ", std::nullopt},
      {" size", std::nullopt},
      {"", std::nullopt},
      {"siz", std::nullopt},
      {std::string_view("size\0", 5), std::nullopt},
      {"minimize", std::nullopt},
      {"unmaximize", std::nullopt},
  };
  for (const auto& [text, op] : cases) EXPECT_EQ(parse_window_op(text), op) << '"' << text << '"';
}

TEST(ApplySizeLimits, DefaultsAndLimitsOfBothCommands) {
  // The limits are held by pointer, so one table can mix both commands.
  struct Case {
    const char* name;
    const SizeLimits* limits;
    std::optional<double> width, height;
    InnerSize expected;
  };
  // An empty optional stands for an argument the page left out, which is not the same as zero:
  // zero would be raised to the minimum, while none takes the default.
  const std::optional<double> none;
  // The same input can differ by command: 320 x 240 stays as it is under kWindowCtlLimits but
  // becomes 480 x 360 under kOpenWindowLimits. Each side is handled alone, so 100 x 5000 is raised
  // in width and lowered in height, giving 320 x 4320.
  const Case cases[] = {
      {"ctl: nothing given", &kWindowCtlLimits, none, none, {1280, 800}},
      {"ctl: too narrow, too tall", &kWindowCtlLimits, 100, 5000, {320, 4320}},
      {"ctl: at the lowest", &kWindowCtlLimits, 320, 240, {320, 240}},
      {"ctl: at the highest", &kWindowCtlLimits, 7680, 4320, {7680, 4320}},
      {"ctl: a fraction passes", &kWindowCtlLimits, 320.5, 600.25, {320.5, 600.25}},
      {"ctl: below zero", &kWindowCtlLimits, -1e300, -5, {320, 240}},
      {"ctl: far too big", &kWindowCtlLimits, 1e300, 9000, {7680, 4320}},
      {"ctl: only width given", &kWindowCtlLimits, 1000, none, {1000, 800}},
      {"ctl: only height given", &kWindowCtlLimits, none, 500, {1280, 500}},
      {"open: nothing given", &kOpenWindowLimits, none, none, {1280, 800}},
      {"open: too narrow, too tall", &kOpenWindowLimits, 100, 10000, {480, 4320}},
      {"open: below the new-window lowest", &kOpenWindowLimits, 320, 240, {480, 360}},
      {"open: at the highest", &kOpenWindowLimits, 7680, 4320, {7680, 4320}},
      {"open: above the highest", &kOpenWindowLimits, 7681, 4320.5, {7680, 4320}},
      {"open: a fraction passes", &kOpenWindowLimits, 480.5, 360.5, {480.5, 360.5}},
  };
  for (const auto& c : cases) {
    // Exact comparison of doubles is sound here, since clamping returns one of its inputs and does
    // no arithmetic.
    const InnerSize got = apply_size_limits(c.width, c.height, *c.limits);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << got.width << " x " << got.height;
  }
}

}  // namespace
}  // namespace vemso::shell

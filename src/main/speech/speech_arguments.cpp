#include "src/main/speech/speech_arguments.h"

#include <algorithm>
#include <cmath>

#include "platform/text/unicode_text.h"
#include "platform/text/utf8.h"

namespace vemso::shell {

std::string_view cut_to_characters(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  char32_t ignored = 0;
  for (std::size_t count = 0; count < limit && end < text.size(); ++count)
    platform::text::next_utf8(text, end, ignored);
  return text.substr(0, end);
}

bool is_blank(std::string_view text) { return platform::text::trim_white_space(text).empty(); }

int rate_number(double rate) {
  // NaN cannot come from JSON; it speaks at the normal rate.
  if (std::isnan(rate)) rate = 1.0;
  // Narrowing a double beyond float's range is undefined, and anything outside 0..3 ends on
  // a limit of the float range below anyway.
  const float wide = static_cast<float>(std::clamp(rate, 0.0, 3.0));
  // Every step in single precision, as the rate table expects (1.005 gives 0, 1.015 gives 1).
  const float r = std::clamp(wide, 0.1f, 2.0f);
  const float v = (r - 1.0f) * 100.0f;
  return static_cast<int>(std::round(v));  // halves away from zero
}

std::string_view language_part(std::string_view lang) { return lang.substr(0, lang.find_first_of("-_")); }

std::vector<std::string> speaking_arguments(std::string_view spoken, const std::optional<std::string>& lang,
                                            double rate) {
  std::vector<std::string> args{"-r", std::to_string(rate_number(rate))};
  if (lang) {
    args.emplace_back("-l");
    args.emplace_back(language_part(*lang));
  }
  args.emplace_back("--");
  args.emplace_back(spoken);
  return args;
}

}  // namespace vemso::shell

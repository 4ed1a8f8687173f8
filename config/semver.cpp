/*
 * Parses a version text from left to right. Each helper takes the remaining text by reference and
 * cuts off what it accepts, so the order of calls in parse_semver is the grammar. Whatever is left
 * at the end is an error, and a partly valid version yields no value.
 */
#include "config/semver.h"

#include <limits>

namespace vemso::config {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// A numeric part: digits, no leading zero (but "0" itself), within 64 bits.
platform::Result<uint64_t> number(std::string_view& s, const char* what) {
  size_t n = 0;
  while (n < s.size() && is_digit(s[n])) ++n;
  if (n == 0) return platform::err(std::string("expected the ") + what + " version number");
  if (n > 1 && s[0] == '0') return platform::err(std::string("leading zero in the ") + what + " version number");
  uint64_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto digit = static_cast<uint64_t>(s[i] - '0');
    // Tested before the multiplication so that value * 10 + digit cannot wrap. With value at
    // 1844674407370955161, digit 5 still fits and digit 6 is refused.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      return platform::err(std::string("the ") + what + " version number is too large");
    }
    value = value * 10 + digit;
  }
  s.remove_prefix(n);
  return value;
}

platform::Status expect(std::string_view& s, char c) {
  if (s.empty() || s[0] != c) return platform::err(std::string("expected '") + c + "'");
  s.remove_prefix(1);
  return {};
}

// Dot-separated identifiers up to `stop` (or the end); numeric pre-release ones without leading zeros.
platform::Result<std::vector<std::string>> identifiers(std::string_view& s, char stop, bool numeric_rule) {
  std::vector<std::string> out;
  for (;;) {
    size_t n = 0;
    while (n < s.size() && is_ident_char(s[n])) ++n;
    // Catches a missing identifier after '-' or '+', a trailing dot and doubled dots: in "a..b"
    // the second round starts at ".b".
    if (n == 0) return platform::err(std::string("empty identifier"));
    const std::string_view id = s.substr(0, n);
    bool all_digits = true;
    for (char c : id) all_digits = all_digits && is_digit(c);
    if (numeric_rule && all_digits && id.size() > 1 && id[0] == '0') {
      return platform::err(std::string("leading zero in a numeric identifier"));
    }
    out.emplace_back(id);
    s.remove_prefix(n);
    // The stop character is left in the text, because the caller tests for it to decide whether a
    // build part follows.
    if (s.empty() || s[0] == stop) return out;
    if (s[0] != '.') return platform::err(std::string("unexpected character in an identifier"));
    s.remove_prefix(1);
  }
}

}  // namespace

platform::Result<SemVer> parse_semver(std::string_view s) {
  SemVer v;
  auto major = number(s, "major");
  if (!major) return platform::err(major.error());
  if (auto dot = expect(s, '.'); !dot) return platform::err(dot.error());
  auto minor = number(s, "minor");
  if (!minor) return platform::err(minor.error());
  if (auto dot = expect(s, '.'); !dot) return platform::err(dot.error());
  auto patch = number(s, "patch");
  if (!patch) return platform::err(patch.error());
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  // Tested before '+', so a hyphen after the plus sign belongs to the build part and starts no
  // pre-release.
  if (!s.empty() && s[0] == '-') {
    s.remove_prefix(1);
    auto pre = identifiers(s, '+', true);
    if (!pre) return platform::err(pre.error());
    v.pre_release = std::move(*pre);
  }
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    // Build metadata runs to the end of the text. A NUL inside it would stop the scan, and the
    // final check then refuses the rest.
    auto build = identifiers(s, '\0', false);
    if (!build) return platform::err(build.error());
    v.build = std::move(*build);
  }
  if (!s.empty()) return platform::err(std::string("unexpected character after the version"));
  return v;
}

}  // namespace vemso::config

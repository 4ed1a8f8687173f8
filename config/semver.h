// Semantic Versioning 2.0.0 parsing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace vemso::config {

struct SemVer {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers after '-'
  std::vector<std::string> build;        // dot-separated identifiers after '+'
  bool operator==(const SemVer&) const = default;
};

platform::Result<SemVer> parse_semver(std::string_view text);

}  // namespace vemso::config

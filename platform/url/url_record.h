// The URL record the parser works on, before it is serialised into a Url.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::url::detail {

struct UrlRecord {
  std::string scheme;
  std::string username;
  std::string password;
  std::optional<std::string> host;  // serialised
  std::optional<uint16_t> port;
  std::vector<std::string> path;  // when the path is a list
  std::string opaque_path;        // when has_opaque_path
  bool has_opaque_path = false;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// Whether `scheme` is special, and its default port (ftp 21, http/ws 80, https/wss 443; file none).
bool is_special_scheme(std::string_view scheme);
std::optional<uint16_t> default_port(std::string_view scheme);

}  // namespace platform::url::detail

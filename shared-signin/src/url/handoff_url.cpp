#include "shared-signin/src/url/handoff_url.h"

#include "build_config.h"
#include "platform/text/unicode_text.h"

namespace vemso::signin {

namespace {

bool is_unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string percent_encode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    if (is_unreserved(c)) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string next_path(std::string_view start) {
  std::string_view text = platform::text::trim_white_space(start);
  if (const size_t scheme_end = text.find("://"); scheme_end != std::string_view::npos) {
    text.remove_prefix(scheme_end + 3);
  }
  std::string path;
  if (const size_t at = text.find_first_of("/?#"); at == std::string_view::npos) {
    path = "/";
  } else if (text[at] == '/') {
    path = text.substr(at);
  } else {
    path = "/" + std::string(text.substr(at));
  }
  const size_t extra_slashes = path.find_first_not_of('/');
  if (extra_slashes == std::string::npos) return "/";
  if (extra_slashes > 1) path.erase(0, extra_slashes - 1);
  return path;
}

std::string session_url(std::string_view ticket, std::string_view next) {
  return std::string(vemso::build::kPlatformOrigin) + "/api/sso/session?ticket=" + percent_encode(ticket) +
         "&next=" + percent_encode(next);
}

}  // namespace vemso::signin

#include "shared-signin/src/signed_out_marker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "platform/text/unicode_text.h"
#include "shared-signin/src/clock.h"
#include "shared-signin/src/signin_dir.h"

namespace vemso::signin {

namespace {

constexpr char kMarkerName[] = "signed-out-at";

// The file's whole content; nothing on any failure. Links are not followed.
std::optional<std::string> read_marker_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string content;
  char buffer[256];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

void write_all(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

}  // namespace

std::optional<int64_t> parse_signed_out_at(std::string_view text) {
  text = platform::text::trim_white_space(text);
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int64_t next_signed_out_at(int64_t previous, int64_t now) {
  if (previous == std::numeric_limits<int64_t>::max()) return now;
  return previous + 1 > now ? previous + 1 : now;
}

int64_t read_signed_out_at(const std::filesystem::path& dir) {
  if (!is_own_real_directory(dir)) return 0;
  const std::optional<std::string> text = read_marker_file(dir / kMarkerName);
  if (!text || !platform::text::is_valid_utf8(*text)) return 0;
  return parse_signed_out_at(*text).value_or(0);
}

void write_signed_out_at(const std::filesystem::path& dir) {
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  if (!is_own_real_directory(dir)) return;
  const int64_t value = next_signed_out_at(read_signed_out_at(dir), now_ms());
  const std::filesystem::path path = dir / kMarkerName;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return;
  write_all(fd, std::to_string(value) + "\n");
  ::close(fd);
}

}  // namespace vemso::signin

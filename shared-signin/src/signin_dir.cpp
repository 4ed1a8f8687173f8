#include "shared-signin/src/signin_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/text/unicode_text.h"

namespace vemso::signin {

namespace {

// An environment variable that is set and not empty.
const char* non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

uint32_t home_hash(std::string_view bytes) {
  uint32_t h = 0x84222325u;  // the low half of the 64-bit offset basis
  for (const char c : bytes) {
    h = (h ^ static_cast<unsigned char>(c)) * 0x1B3u;
  }
  return h;
}

std::filesystem::path signin_dir() {
  if (const char* explicit_dir = non_empty_env("VEMSO_SIGNIN_DIR")) return explicit_dir;

  std::filesystem::path base;
  if (const char* runtime = non_empty_env("XDG_RUNTIME_DIR")) {
    base = runtime;
  } else if (const char* tmp = std::getenv("TMPDIR")) {
    base = tmp;
  } else {
    base = "/tmp";
  }

  const char* home = std::getenv("HOME");
  const std::string_view home_text = home != nullptr && platform::text::is_valid_utf8(home) ? home : "";
  char name[32];
  std::snprintf(name, sizeof name, "vemso-signin-%08x", static_cast<unsigned>(home_hash(home_text)));
  return base / name;
}

bool is_own_real_directory(const std::filesystem::path& dir) {
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace vemso::signin

// Where the sign-in directory of this operating-system user is, and whether it can be trusted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vemso::signin {

// VEMSO_SIGNIN_DIR when set and not empty; else "vemso-signin-" and eight lower-case hex digits
// of home_hash(HOME) inside XDG_RUNTIME_DIR, or the temporary directory when that is unset or
// empty. Reads the environment at every call; touches no file.
std::filesystem::path signin_dir();

// The low 32 bits of the 64-bit FNV-1a hash of `bytes`.
uint32_t home_hash(std::string_view bytes);

// True when `dir` is a directory itself (not a link to one) owned by this process's user.
// The temporary directory is writable by every local user, so another user could have made
// the sign-in directory there first.
bool is_own_real_directory(const std::filesystem::path& dir);

}  // namespace vemso::signin

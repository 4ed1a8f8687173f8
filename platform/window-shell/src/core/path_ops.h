// Lexical operations on POSIX paths, as the "plugin:path|..." commands answer them. Nothing here
// touches the file system.
//
//   normalize  folds "//", "." and "dir/.."; keeps a trailing "/"; "" is ".", "/.." is "/"
//   join       the non-empty parts joined by "/", then normalized; no parts is "."
//   resolve    the parts from the right back to the last absolute one, after `cwd` when none is
//              absolute, normalized, without a trailing "/" (except "/" itself)
//   dirname    everything before the last name: "/a/b/" is "/a", "a" is ".", "/a" is "/"
//   basename   the last name, without `ext` when it ends in it and is more than it
//   extname    from the last "." of the last name; "" for none, for a leading "." and for ".."
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace window_shell::path_ops {

std::string normalize(std::string_view path);
std::string join(std::span<const std::string> parts);
std::string resolve(std::span<const std::string> parts, std::string_view cwd);
std::string dirname(std::string_view path);
std::string basename(std::string_view path, std::string_view ext = {});
std::string extname(std::string_view path);
bool is_absolute(std::string_view path);

}  // namespace window_shell::path_ops

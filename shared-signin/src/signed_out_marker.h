// The sign-out marker "signed-out-at": the time of the last sign-out everywhere, in
// milliseconds. It only ever grows; every running application watches it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vemso::signin {

// The marker's value; 0 when it is missing, unreadable, not a number, or the directory is not
// this user's own real directory. Takes no lock and creates nothing.
int64_t read_signed_out_at(const std::filesystem::path& dir);

// Advances the marker to now, or to one past its value when that is later. Called under the
// device lock by the sign-out only. Every failure is ignored.
void write_signed_out_at(const std::filesystem::path& dir);

// The marker text read as a number: white space around an optional sign and decimal digits.
std::optional<int64_t> parse_signed_out_at(std::string_view text);

// The value a marker write stores after `previous`, at the wall-clock time `now`.
int64_t next_signed_out_at(int64_t previous, int64_t now);

}  // namespace vemso::signin

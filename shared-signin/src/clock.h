// The wall-clock reading that the sign-out marker and the shared record carry.
#pragma once

#include <cstdint>

namespace vemso::signin {

// Milliseconds since 1970-01-01 00:00 UTC; 0 for a clock set before then.
int64_t now_ms();

// The same for a reading of `seconds` and `nanoseconds` since 1970 (negative: before it).
int64_t ms_since_epoch(int64_t seconds, int64_t nanoseconds);

}  // namespace vemso::signin

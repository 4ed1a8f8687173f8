// The kind of a failed call to the platform's sign-in endpoints.
#pragma once

#include <cstdint>

namespace vemso::signin {

enum class NetError : uint8_t {
  Rejected = 0,  // the reply status is 401 or 403
  Failed = 1,    // not sent, no reply head in time, or another status outside 2xx
  BadReply = 2,  // a 2xx reply whose body came late, is not JSON or lacks a required field
};

}  // namespace vemso::signin

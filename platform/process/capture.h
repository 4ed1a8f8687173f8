// Reading a child's standard output and error together, so neither pipe can fill and stall it.
#pragma once

#include <string>

#include "platform/base/result.h"

namespace platform::process::detail {

// Reads both descriptors until each reaches end of file, appending to `out` and `err`.
Status read_both(int out_fd, int err_fd, std::string& out, std::string& err);

}  // namespace platform::process::detail

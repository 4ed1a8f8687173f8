#pragma once

#include <string>

namespace platform {

// The system's message for errno value `code`, as "message (os error N)".
std::string os_error_text(int code);

// The same for the current errno.
std::string last_os_error_text();

}  // namespace platform

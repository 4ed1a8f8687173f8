// The one line a task or job leaves on standard error when an exception ends it.
#pragma once

namespace platform::runtime::detail {

// Call only while an exception is being handled.
void log_current_exception() noexcept;

}  // namespace platform::runtime::detail

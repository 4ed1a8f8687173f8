// One HTTP exchange as the client's thread performs it and the calling thread waits for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "platform/http/http_client.h"

namespace platform::http {

struct Transfer {
  // Fixed before the transfer is queued.
  std::string url;
  std::string body;
  std::optional<std::string> bearer_token;

  // Set by either side: the caller stopped waiting, or the client is going away.
  std::atomic<bool> abandoned{false};

  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by mutex.
  bool head_in = false;  // the final reply head (not an interim or followed one) is complete
  long status = 0;
  bool finished = false;
  std::string error;  // empty unless the transfer failed
  std::string reply_body;

  // Read by the header callback of the thread that performs the transfer only.
  bool head_has_location = false;
};

// Performs the transfer on `easy`, which is reset first; blocks until it ends.
// Wakes waiters when the head is in and when the transfer has finished.
void perform(CURL* easy, const ClientOptions& options, Transfer& transfer);

}  // namespace platform::http

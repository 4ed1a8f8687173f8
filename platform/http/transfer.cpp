/*
 * Performs one HTTP POST with libcurl on the calling thread and publishes its progress into a
 * Transfer that another thread may be waiting on. perform sets the options and blocks in
 * curl_easy_perform, which calls on_header, on_body and on_progress on that same thread. The
 * status is published once the final head is complete, the body then grows under the mutex, and
 * finish is called before each return of perform. Setting abandoned ends the exchange early,
 * because the three callbacks check it and tell libcurl to give up.
 */
#include "platform/http/transfer.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

namespace platform::http {

namespace {

constexpr long kMaxRedirects = 10;

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

// On failure curl_slist_append leaves the old list as it was, so list still owns it and frees it
// later.
bool append(Slist& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) return false;
  // For a list that already has entries the returned head is the same pointer, so ownership is
  // released first; a bare reset would free the list being kept.
  static_cast<void>(list.release());
  list.reset(grown);
  return true;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The first call wins. on_body calls this for each chunk, and the later calls return without
// waking anyone.
void mark_head_in(Transfer& transfer, long status) {
  {
    const std::lock_guard lock(transfer.mutex);
    if (transfer.head_in) return;
    transfer.head_in = true;
    transfer.status = status;
  }
  transfer.changed.notify_all();
}

long response_code(CURL* easy) {
  long code = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

struct CallbackContext {
  CURL* easy;
  Transfer* transfer;
};

// A head is final unless it is interim (1xx) or a redirect that will be followed.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& context = *static_cast<CallbackContext*>(user);
  Transfer& transfer = *context.transfer;
  const size_t length = size * count;
  // A result other than length makes libcurl stop with a write error.
  if (transfer.abandoned) return 0;
  const std::string_view line(data, length);
  if (starts_with_ignoring_case(line, "HTTP/")) {
    // A status line opens a new head, so a Location from an earlier redirect must not count for
    // this one.
    transfer.head_has_location = false;
  } else if (line == "\r\n" || line == "\n") {
    const long code = response_code(context.easy);
    const bool interim = code >= 100 && code < 200;
    // A 302 with a Location is passed over and the next head decides, while a 304 without one is
    // final and is published.
    const bool followed = code >= 300 && code < 400 && transfer.head_has_location;
    if (!interim && !followed) mark_head_in(transfer, code);
  } else if (starts_with_ignoring_case(line, "location:")) {
    // 9 is the length of "location:". A value of blanks only counts as no Location.
    const std::string_view value = line.substr(9);
    transfer.head_has_location = value.find_first_not_of(" \t\r\n") != std::string_view::npos;
  }
  return length;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& context = *static_cast<CallbackContext*>(user);
  Transfer& transfer = *context.transfer;
  const size_t length = size * count;
  if (transfer.abandoned) return 0;
  // Makes sure a waiter never finds body bytes before a status.
  mark_head_in(transfer, response_code(context.easy));
  const std::lock_guard lock(transfer.mutex);
  transfer.reply_body.append(data, length);
  return length;
}

// Called at least about once a second while the transfer runs, also while nothing arrives.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& context = *static_cast<CallbackContext*>(user);
  // Nonzero makes libcurl abort. This is what ends an abandoned transfer that has stalled, when no
  // data callback runs.
  return context.transfer->abandoned ? 1 : 0;
}

std::string failure_text(CURLcode code, const char* detail) {
  std::string text = std::string("http: ") + curl_easy_strerror(code);
  if (detail[0] != '\0') text += std::string(": ") + detail;
  return text;
}

void finish(Transfer& transfer, long status, std::string error) {
  {
    const std::lock_guard lock(transfer.mutex);
    transfer.finished = true;
    transfer.error = std::move(error);
    // A success that published no head still gets its status here. After a failure head_in may
    // stay false, so a waiter has to look at finished as well.
    if (!transfer.head_in && transfer.error.empty()) {
      transfer.head_in = true;
      transfer.status = status;
    }
  }
  transfer.changed.notify_all();
}

}  // namespace

void perform(CURL* easy, const ClientOptions& options, Transfer& transfer) {
  curl_easy_reset(easy);
  Slist headers;
  // "Expect:" with no value removes the header libcurl may add to larger posts, which would make
  // it wait for a 100 reply before sending the body.
  bool built = append(headers, "Content-Type: application/json") && append(headers, "Expect:");
  if (transfer.bearer_token) built = built && append(headers, "Authorization: Bearer " + *transfer.bearer_token);
  if (!built) {
    finish(transfer, 0, "http: out of memory");
    return;
  }

  CallbackContext context{easy, &transfer};
  char detail[CURL_ERROR_SIZE] = {};
  CURLcode setup = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) {
    // The first error sticks and the remaining options are skipped, so one check after the list is
    // enough.
    if (setup == CURLE_OK) setup = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_ERRORBUFFER, detail);
  set(CURLOPT_URL, transfer.url.c_str());
  set(CURLOPT_POST, 1L);
  set(CURLOPT_POSTFIELDS, transfer.body.data());
  set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
  set(CURLOPT_HTTPHEADER, headers.get());
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_VERBOSE, 0L);
  if (options.connect_timeout) set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout->count()));
  if (!options.user_agent.empty()) set(CURLOPT_USERAGENT, options.user_agent.c_str());
  set(CURLOPT_HEADERFUNCTION, on_header);
  set(CURLOPT_HEADERDATA, &context);
  set(CURLOPT_WRITEFUNCTION, on_body);
  set(CURLOPT_WRITEDATA, &context);
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, on_progress);
  set(CURLOPT_XFERINFODATA, &context);
  if (setup != CURLE_OK) {
    finish(transfer, 0, failure_text(setup, ""));
    return;
  }

  const CURLcode result = curl_easy_perform(easy);
  // The handle keeps no pointer into this frame past here.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  finish(transfer, response_code(easy), result == CURLE_OK ? std::string() : failure_text(result, detail));
}

}  // namespace platform::http

// The shared record's entry in the desktop secret store, and the handle that bundles what one
// sign-in operation needs. Writers hold the device lock across each read-modify-write.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/result.h"
#include "platform/http/http_client.h"
#include "platform/secret/secret_entry.h"
#include "shared-signin/src/shared_record.h"

namespace vemso::signin {

// Opened by one operation, used by one thread, dropped when the operation ends; dropping it
// ends its HTTP client's thread.
struct SigninStore {
  std::string service;
  std::string account;
  std::filesystem::path dir;
  std::chrono::milliseconds lock_timeout;
  platform::http::Client client;
};

// (service, account): the build's sign-in service name and "shared".
std::pair<std::string, std::string> vault_entry_names();

// The entry names, `dir` (callers pass signin_dir()), a lock wait of 3 s and a new
// signin_http_client(). Touches neither the secret store, the directory nor the network.
SigninStore open_signin_store(std::filesystem::path dir);

// The secret-store entry for (service, account), with the client's default target.
platform::Result<platform::secret::Entry> open_vault_entry(const SigninStore& store);

// A record; nothing when there is no entry or its text is unusable; or the store's error text.
// Takes no lock.
platform::Result<std::optional<SharedRecord>> load_shared_record(const SigninStore& store);

// Writes `text` as the entry's secret, replacing any earlier one.
platform::Status store_shared_record(const SigninStore& store, std::string_view text);

// Removes the entry; a missing entry counts as removed.
platform::Status delete_shared_record(const SigninStore& store);

}  // namespace vemso::signin

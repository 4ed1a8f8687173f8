#include "shared-signin/src/signin_store.h"

#include "build_config.h"
#include "shared-signin/src/net/signin_client.h"

namespace vemso::signin {

namespace {

using namespace std::chrono_literals;

constexpr char kAccount[] = "shared";

}  // namespace

std::pair<std::string, std::string> vault_entry_names() { return {vemso::build::kSigninService, kAccount}; }

SigninStore open_signin_store(std::filesystem::path dir) {
  auto [service, account] = vault_entry_names();
  return SigninStore{std::move(service), std::move(account), std::move(dir), 3s, signin_http_client()};
}

platform::Result<platform::secret::Entry> open_vault_entry(const SigninStore& store) {
  return platform::secret::Entry::open(store.service, store.account);
}

platform::Result<std::optional<SharedRecord>> load_shared_record(const SigninStore& store) {
  auto entry = open_vault_entry(store);
  if (!entry) return platform::err(std::move(entry).error());
  auto secret = entry->get_secret();
  if (!secret) return platform::err(std::move(secret).error());
  if (!secret->has_value()) return std::optional<SharedRecord>();
  return parse_shared_record(**secret);
}

platform::Status store_shared_record(const SigninStore& store, std::string_view text) {
  auto entry = open_vault_entry(store);
  if (!entry) return platform::err(std::move(entry).error());
  return entry->set_secret(text);
}

platform::Status delete_shared_record(const SigninStore& store) {
  auto entry = open_vault_entry(store);
  if (!entry) return platform::err(std::move(entry).error());
  auto removed = entry->remove();
  if (!removed) return platform::err(std::move(removed).error());
  return {};
}

}  // namespace vemso::signin

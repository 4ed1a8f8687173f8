// One entry of the desktop secret store, spoken to over the freedesktop Secret Service.
//
// The entry is the item of the collection that the alias "default" names whose attributes
// "service", "username" and "target" match; the label and the "application" attribute that
// this client writes play no part in finding it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace platform::secret {

// Names this client in the "application" attribute and in the label of the items it makes.
inline constexpr char kClientMarker[] = "platform-secret";

// The target used when an entry is opened without one.
inline constexpr char kDefaultTarget[] = "default";

class Entry {
 public:
  // Names an entry; touches neither the bus nor the store. Fails on an empty service or account.
  static Result<Entry> open(std::string service, std::string account,
                            std::optional<std::string> target = std::nullopt);

  // The secret as text, or nothing when there is no entry. A secret that is not UTF-8 is a failure.
  Result<std::optional<std::string>> get_secret() const;

  // Sets the secret (content type text/plain), making the entry when it is missing.
  Status set_secret(std::string_view secret) const;

  // Removes the entry: true when one was removed, false when there was none.
  Result<bool> remove() const;

  const std::string& service() const { return service_; }
  const std::string& account() const { return account_; }
  const std::string& target() const { return target_; }

  // "<account>@<service>:<target> (<marker>)"
  std::string label() const;

 private:
  Entry(std::string service, std::string account, std::string target)
      : service_(std::move(service)), account_(std::move(account)), target_(std::move(target)) {}

  std::string service_;
  std::string account_;
  std::string target_;
};

}  // namespace platform::secret

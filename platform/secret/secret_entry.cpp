#include "platform/secret/secret_entry.h"

#include <libsecret/secret.h>

#include <utility>

#include "platform/secret/secret_handles.h"

namespace platform::secret {

namespace {

constexpr char kDefaultAlias[] = "default";
constexpr char kContentType[] = "text/plain";

Err<std::string> store_error(std::string_view what, const GErrorSlot& error) {
  return err("secret store: " + std::string(what) + ": " + error.message());
}

// UTF-8 text, NUL bytes included (GLib's check stops at them).
bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t nul = bytes.find('\0');
    const std::string_view piece = bytes.substr(0, nul);
    if (g_utf8_validate_len(piece.data(), piece.size(), nullptr) == FALSE) return false;
    if (nul == std::string_view::npos) break;
    bytes.remove_prefix(nul + 1);
  }
  return true;
}

HashTablePtr attribute_table() {
  return HashTablePtr(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
}

void put(GHashTable* table, const char* key, const std::string& value) {
  g_hash_table_insert(table, g_strdup(key), g_strdup(value.c_str()));
}

// The attributes that find the entry.
HashTablePtr search_attributes(const Entry& entry) {
  HashTablePtr table = attribute_table();
  put(table.get(), "service", entry.service());
  put(table.get(), "username", entry.account());
  put(table.get(), "target", entry.target());
  return table;
}

struct DefaultCollection {
  GObjectPtr<SecretService> service;
  GObjectPtr<SecretCollection> collection;  // null when the alias names no collection
};

Result<DefaultCollection> default_collection() {
  GErrorSlot error;
  GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  if (!service) return store_error("cannot reach the Secret Service", error);
  GObjectPtr<SecretCollection> collection(
      secret_collection_for_alias_sync(service.get(), kDefaultAlias, SECRET_COLLECTION_NONE, nullptr, error.out()));
  if (error.failed()) return store_error("cannot open the default collection", error);
  return DefaultCollection{std::move(service), std::move(collection)};
}

Result<std::unique_ptr<ObjectList>> find_items(SecretCollection* collection, const Entry& entry,
                                               SecretSearchFlags extra) {
  GErrorSlot error;
  const HashTablePtr attributes = search_attributes(entry);
  const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | extra);
  GList* found = secret_collection_search_sync(collection, nullptr, attributes.get(), flags, nullptr, error.out());
  if (error.failed()) return store_error("search failed", error);
  return std::make_unique<ObjectList>(found);
}

SecretItem* item_at(const ObjectList& items, guint index) {
  return static_cast<SecretItem*>(g_list_nth_data(items.get(), index));
}

Err<std::string> ambiguous() { return err("secret store: several entries match"); }

// The collection the alias "default" names, made when there is none; unlocked.
Result<GObjectPtr<SecretCollection>> writable_default_collection() {
  auto found = default_collection();
  if (!found) return err(std::move(found).error());
  DefaultCollection& dc = found.value();
  GErrorSlot error;
  if (!dc.collection) {
    dc.collection.reset(secret_collection_create_sync(dc.service.get(), "Default keyring", kDefaultAlias,
                                                      SECRET_COLLECTION_CREATE_NONE, nullptr, error.out()));
    if (!dc.collection) return store_error("cannot make the default collection", error);
  }
  if (secret_collection_get_locked(dc.collection.get()) != FALSE) {
    GList objects{dc.collection.get(), nullptr, nullptr};
    GList* unlocked = nullptr;
    const gint count = secret_service_unlock_sync(dc.service.get(), &objects, nullptr, &unlocked, error.out());
    const ObjectList unlocked_list(unlocked);
    if (error.failed()) return store_error("cannot unlock the default collection", error);
    if (count < 1) return err("secret store: the default collection stays locked");
  }
  return std::move(dc.collection);
}

}  // namespace

Result<Entry> Entry::open(std::string service, std::string account, std::optional<std::string> target) {
  if (service.empty()) return err("secret store: empty service name");
  if (account.empty()) return err("secret store: empty account name");
  std::string chosen = target ? std::move(*target) : std::string(kDefaultTarget);
  if (chosen.empty()) return err("secret store: empty target name");
  return Entry(std::move(service), std::move(account), std::move(chosen));
}

std::string Entry::label() const {
  return account_ + "@" + service_ + ":" + target_ + " (" + kClientMarker + ")";
}

Result<std::optional<std::string>> Entry::get_secret() const {
  auto found = default_collection();
  if (!found) return err(std::move(found).error());
  if (!found->collection) return std::optional<std::string>();
  auto items = find_items(found->collection.get(), *this, SECRET_SEARCH_LOAD_SECRETS);
  if (!items) return err(std::move(items).error());
  const ObjectList& list = **items;
  if (list.size() == 0) return std::optional<std::string>();
  if (list.size() > 1) return ambiguous();
  SecretItem* item = item_at(list, 0);
  SecretValuePtr value(secret_item_get_secret(item));
  if (!value) {
    GErrorSlot error;
    if (secret_item_load_secret_sync(item, nullptr, error.out()) == FALSE) {
      return store_error("cannot read the secret", error);
    }
    value.reset(secret_item_get_secret(item));
    if (!value) return err("secret store: the entry is locked");
  }
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  std::string text(bytes, length);
  if (!is_utf8(text)) return err("secret store: the secret is not UTF-8 text");
  return std::optional<std::string>(std::move(text));
}

Status Entry::set_secret(std::string_view secret) const {
  auto collection = writable_default_collection();
  if (!collection) return err(std::move(collection).error());
  auto items = find_items(collection->get(), *this, SECRET_SEARCH_NONE);
  if (!items) return err(std::move(items).error());
  const ObjectList& list = **items;
  if (list.size() > 1) return ambiguous();

  const SecretValuePtr value(secret_value_new(secret.data(), static_cast<gssize>(secret.size()), kContentType));
  GErrorSlot error;
  if (list.size() == 1) {
    if (secret_item_set_secret_sync(item_at(list, 0), value.get(), nullptr, error.out()) == FALSE) {
      return store_error("cannot replace the secret", error);
    }
    return {};
  }
  const HashTablePtr attributes = search_attributes(*this);
  put(attributes.get(), "application", kClientMarker);
  const GObjectPtr<SecretItem> created(secret_item_create_sync(collection->get(), nullptr, attributes.get(),
                                                               label().c_str(), value.get(),
                                                               SECRET_ITEM_CREATE_NONE, nullptr, error.out()));
  if (!created) return store_error("cannot make the entry", error);
  return {};
}

Result<bool> Entry::remove() const {
  auto found = default_collection();
  if (!found) return err(std::move(found).error());
  if (!found->collection) return false;
  auto items = find_items(found->collection.get(), *this, SECRET_SEARCH_NONE);
  if (!items) return err(std::move(items).error());
  const ObjectList& list = **items;
  for (GList* node = list.get(); node != nullptr; node = node->next) {
    GErrorSlot error;
    if (secret_item_delete_sync(static_cast<SecretItem*>(node->data), nullptr, error.out()) == FALSE) {
      return store_error("cannot remove the entry", error);
    }
  }
  return list.size() > 0;
}

}  // namespace platform::secret

// Runs against a real Secret Service: a keyring daemon on a private session bus (see
// with-keyring.sh). The NoBus cases run with no session bus at all.
#include "platform/secret/secret_entry.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <map>
#include <string>

#include "platform/secret/secret_handles.h"

namespace platform::secret {
namespace {

// Gives each test its own service name, so tests sharing one keyring do not meet each other's
// items: SetGetReplaceRemove works under "test.secret.SetGetReplaceRemove". Call it only inside a
// running test, since current_test_info() is null outside one.
std::string service_for_test() {
  return std::string("test.secret.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

Entry open_entry(const std::string& service, const char* account = "shared") {
  auto entry = Entry::open(service, account);
  EXPECT_TRUE(entry.ok());
  return std::move(entry).value();
}

// What the store holds under one service, read with libsecret directly.
struct StoredItem {
  std::string label;
  std::string secret;
  std::string content_type;
  std::map<std::string, std::string> attributes;
};

// Searches by service alone, so items for every username and target under it come back, stray
// duplicates included. EXPECT is used because gtest's ASSERT macros need a function returning
// void.
std::vector<StoredItem> items_of_service(const std::string& service) {
  GErrorSlot error;
  GObjectPtr<SecretService> svc(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  EXPECT_TRUE(svc) << error.message();
  GObjectPtr<SecretCollection> collection(
      secret_collection_for_alias_sync(svc.get(), "default", SECRET_COLLECTION_NONE, nullptr, error.out()));
  EXPECT_TRUE(collection) << error.message();
  // The table frees its keys and values with g_free, so what goes in must be a g_strdup copy, not
  // a literal or a c_str().
  HashTablePtr attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
  g_hash_table_insert(attributes.get(), g_strdup("service"), g_strdup(service.c_str()));
  // Without SECRET_SEARCH_ALL at most one match would come back and the tests' size checks could
  // not catch a duplicate; without SECRET_SEARCH_LOAD_SECRETS the items might carry no secret to
  // read below.
  const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS);
  const ObjectList found(
      secret_collection_search_sync(collection.get(), nullptr, attributes.get(), flags, nullptr, error.out()));
  std::vector<StoredItem> out;
  for (GList* node = found.get(); node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    StoredItem stored;
    // libsecret hands over a newly allocated label, so it is copied into the std::string and then
    // freed here.
    gchar* label = secret_item_get_label(item);
    stored.label = label;
    g_free(label);
    const SecretValuePtr value(secret_item_get_secret(item));
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // Assigned by length, as a secret may hold NUL bytes.
    stored.secret.assign(bytes, length);
    stored.content_type = secret_value_get_content_type(value.get());
    const HashTablePtr attrs(secret_item_get_attributes(item));
    GHashTableIter iter;
    gpointer key = nullptr;
    gpointer val = nullptr;
    g_hash_table_iter_init(&iter, attrs.get());
    while (g_hash_table_iter_next(&iter, &key, &val) != FALSE) {
      // Key and value belong to the table, so they are copied before attrs releases it.
      stored.attributes[static_cast<const char*>(key)] = static_cast<const char*>(val);
    }
    out.push_back(std::move(stored));
  }
  return out;
}

// An item made by another client: same finding attributes, its own label and marker.
void store_foreign_item(const std::string& service, const std::string& secret) {
  GErrorSlot error;
  GObjectPtr<SecretService> svc(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  GObjectPtr<SecretCollection> collection(
      secret_collection_for_alias_sync(svc.get(), "default", SECRET_COLLECTION_NONE, nullptr, error.out()));
  HashTablePtr attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
  g_hash_table_insert(attributes.get(), g_strdup("service"), g_strdup(service.c_str()));
  g_hash_table_insert(attributes.get(), g_strdup("username"), g_strdup("shared"));
  g_hash_table_insert(attributes.get(), g_strdup("target"), g_strdup("default"));
  // Differs from the marker Entry writes, so a lookup that also matched on "application" would
  // miss this item.
  g_hash_table_insert(attributes.get(), g_strdup("application"), g_strdup("someone-else"));
  const SecretValuePtr value(secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  // SECRET_ITEM_CREATE_NONE adds an item even when one with the same attributes exists, so the
  // caller needs a service name with nothing stored under it yet.
  const GObjectPtr<SecretItem> item(secret_item_create_sync(collection.get(), nullptr, attributes.get(),
                                                            "another label", value.get(),
                                                            SECRET_ITEM_CREATE_NONE, nullptr, error.out()));
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(item) << error.message();
}

TEST(SecretEntry, OpenRefusesEmptyNames) {
  EXPECT_FALSE(Entry::open("", "shared").ok());
  EXPECT_FALSE(Entry::open("svc", "").ok());
  // std::string() is a target that is present but empty, which is refused; only an absent one
  // falls back to "default", as the next case shows.
  EXPECT_FALSE(Entry::open("svc", "shared", std::string()).ok());
  auto entry = Entry::open("svc", "shared");
  ASSERT_TRUE(entry.ok());
  EXPECT_EQ(entry->target(), "default");
  EXPECT_EQ(entry->label(), "shared@svc:default (platform-secret)");
}

TEST(SecretEntry, MissingEntryIsNoEntryNotFailure) {
  const Entry entry = open_entry(service_for_test());
  auto read = entry.get_secret();
  // Absence is a successful read holding an empty optional, so ok() and has_value() are checked
  // apart; remove() likewise succeeds with false.
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_FALSE(read->has_value());
  auto removed = entry.remove();
  ASSERT_TRUE(removed.ok()) << removed.error();
  EXPECT_FALSE(*removed);
}

TEST(SecretEntry, SetGetReplaceRemove) {
  const std::string service = service_for_test();
  const Entry entry = open_entry(service);
  ASSERT_TRUE(entry.set_secret("first").ok());
  // The second write must update the item made by the first; the count of one below shows that it
  // added none.
  ASSERT_TRUE(entry.set_secret("second").ok());

  auto read = entry.get_secret();
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->value_or(""), "second");

  const auto stored = items_of_service(service);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].label, "shared@" + service + ":default (platform-secret)");
  EXPECT_EQ(stored[0].content_type, "text/plain");
  const std::map<std::string, std::string> expected{
      {"service", service}, {"username", "shared"}, {"target", "default"}, {"application", "platform-secret"}};
  // Comparing the whole map also fails on an extra attribute, such as a schema name.
  EXPECT_EQ(stored[0].attributes, expected);

  auto removed = entry.remove();
  ASSERT_TRUE(removed.ok());
  EXPECT_TRUE(*removed);
  EXPECT_TRUE(items_of_service(service).empty());
  EXPECT_FALSE(entry.get_secret()->has_value());
}

TEST(SecretEntry, FoundByServiceUsernameAndTargetOnly) {
  const std::string service = service_for_test();
  store_foreign_item(service, "theirs");
  const Entry entry = open_entry(service);
  EXPECT_EQ(entry.get_secret()->value_or(""), "theirs");

  ASSERT_TRUE(entry.set_secret("ours").ok());
  const auto stored = items_of_service(service);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].secret, "ours");
  // Writing to a found item changes its secret and leaves the other client's label alone.
  EXPECT_EQ(stored[0].label, "another label");
}

TEST(SecretEntry, AccountAndTargetSeparateEntries) {
  const std::string service = service_for_test();
  const Entry shared = open_entry(service);
  const Entry other = open_entry(service, "other");
  auto other_target = Entry::open(service, "shared", std::string("elsewhere"));
  ASSERT_TRUE(other_target.ok());
  // All three are written before the first read, so an entry that matched on too few attributes
  // would show up as an overwritten value.
  ASSERT_TRUE(shared.set_secret("a").ok());
  ASSERT_TRUE(other.set_secret("b").ok());
  ASSERT_TRUE(other_target->set_secret("c").ok());
  EXPECT_EQ(shared.get_secret()->value_or(""), "a");
  EXPECT_EQ(other.get_secret()->value_or(""), "b");
  EXPECT_EQ(other_target->get_secret()->value_or(""), "c");
}

TEST(SecretEntry, SecretThatIsNotUtf8IsAFailure) {
  const Entry entry = open_entry(service_for_test());
  // Writing takes bytes that are not text; the failure comes on reading. The length 4 covers 'o',
  // 'k', 0xFF and 0xFE.
  ASSERT_TRUE(entry.set_secret(std::string("ok\xff\xfe", 4)).ok());
  auto read = entry.get_secret();
  EXPECT_FALSE(read.ok());

  // A NUL byte is valid UTF-8 and comes back as it was.
  const std::string with_nul("a\0b\xc3\xa9", 5);
  // Overwrites the unreadable secret, so set_secret must not depend on the old value being text.
  // The five bytes are 'a', NUL, 'b' and the two of U+00E9.
  ASSERT_TRUE(entry.set_secret(with_nul).ok());
  auto again = entry.get_secret();
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->value_or(""), with_nul);
}

TEST(SecretEntry, LargeSecretRoundTrips) {
  const Entry entry = open_entry(service_for_test());
  const std::string big(1 << 20, 'x');
  ASSERT_TRUE(entry.set_secret(big).ok());
  EXPECT_EQ(entry.get_secret()->value_or(""), big);
}

// Run with no session bus (see CMakeLists.txt): every operation fails, none crashes.
TEST(NoBus, EveryOperationFails) {
  // Opening succeeds without a bus, so the failures below come from the operations themselves.
  const Entry entry = open_entry("test.secret.nobus");
  auto read = entry.get_secret();
  ASSERT_FALSE(read.ok());
  EXPECT_FALSE(read.error().empty());
  EXPECT_FALSE(entry.set_secret("x").ok());
  EXPECT_FALSE(entry.remove().ok());
}

}  // namespace
}  // namespace platform::secret

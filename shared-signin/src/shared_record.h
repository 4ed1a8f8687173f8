// The sign-in that all of the maker's desktop applications of one user share, and its text form.
// Every byte of the text form and every rule here is shared with the other applications.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemso::signin {

struct SharedRecord {
  uint8_t v = 1;              // format version; always 1
  std::string user_id;        // 1 to 64 bytes of A-Z a-z 0-9 _ -
  std::string refresh_token;  // 16 to 4096 bytes of is_refresh_token_chars
  int64_t updated_at = 0;     // milliseconds since 1970 when the record was made

  bool operator==(const SharedRecord&) const = default;
};

// A new record stamped with now_ms(), or nothing when a rule fails.
std::optional<SharedRecord> new_shared_record(std::string_view user_id, std::string_view refresh_token);

// The compact text form: {"v":1,"user_id":"...","refresh_token":"...","updated_at":N}
std::string shared_record_json(const SharedRecord& record);

// A stored text read back: the object or the array form, within the rules; nothing when the
// text is unusable or a rule fails. `updated_at` is taken as read.
std::optional<SharedRecord> parse_shared_record(std::string_view text);

// True when every byte is one of A-Z a-z 0-9 + - . / = _ ~ (true for an empty text).
bool is_refresh_token_chars(std::string_view bytes);

// The rules a record must meet to be written, and to be accepted when read.
bool is_valid_user_id(std::string_view user_id);
bool is_valid_refresh_token(std::string_view refresh_token);

}  // namespace vemso::signin

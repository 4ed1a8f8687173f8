#include "shared-signin/src/shared_record.h"

#include <algorithm>

#include "shared-signin/src/clock.h"
#include "shared-signin/src/json_string.h"

namespace vemso::signin {

namespace {

bool is_ascii_alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

bool is_refresh_token_chars(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) {
    return is_ascii_alnum(c) || c == '+' || c == '-' || c == '.' || c == '/' || c == '=' || c == '_' || c == '~';
  });
}

bool is_valid_user_id(std::string_view user_id) {
  return !user_id.empty() && user_id.size() <= 64 &&
         std::all_of(user_id.begin(), user_id.end(), [](char c) { return is_ascii_alnum(c) || c == '_' || c == '-'; });
}

bool is_valid_refresh_token(std::string_view refresh_token) {
  return refresh_token.size() >= 16 && refresh_token.size() <= 4096 && is_refresh_token_chars(refresh_token);
}

std::optional<SharedRecord> new_shared_record(std::string_view user_id, std::string_view refresh_token) {
  if (!is_valid_user_id(user_id) || !is_valid_refresh_token(refresh_token)) return std::nullopt;
  return SharedRecord{1, std::string(user_id), std::string(refresh_token), now_ms()};
}

std::string shared_record_json(const SharedRecord& record) {
  std::string out = "{\"v\":" + std::to_string(record.v) + ",\"user_id\":";
  append_json_string(out, record.user_id);
  out += ",\"refresh_token\":";
  append_json_string(out, record.refresh_token);
  out += ",\"updated_at\":" + std::to_string(record.updated_at) + "}";
  return out;
}

}  // namespace vemso::signin

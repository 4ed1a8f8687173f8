// Reading a stored record text. Walks the JSON events instead of building a value, so that
// duplicate keys are seen, integers keep their exact type and a huge or deeply nested text
// costs no more than its scan.
#include <nlohmann/json.hpp>

#include <array>
#include <limits>

#include "shared-signin/src/shared_record.h"

namespace vemso::signin {

namespace {

using json = nlohmann::json;

// The record's fields in their array order, and the members the object form skips.
enum class Slot { V, UserId, RefreshToken, UpdatedAt, Skip };
constexpr std::array<std::string_view, 4> kKeys = {"v", "user_id", "refresh_token", "updated_at"};

class RecordReader final : public nlohmann::json_sax<json> {
 public:
  // The fields read, once the whole text was one complete object or array of the record.
  std::optional<SharedRecord> fields() const {
    if (!closed_) return std::nullopt;
    const bool complete = form_ == Form::Object ? seen_[0] && seen_[1] && seen_[2] : elements_ >= 3;
    if (!complete) return std::nullopt;
    return record_;
  }

  bool null() override { return value([](Slot) { return false; }); }
  bool boolean(bool) override { return value([](Slot) { return false; }); }
  bool number_float(number_float_t, const string_t&) override { return value([](Slot) { return false; }); }
  bool binary(binary_t&) override { return value([](Slot) { return false; }); }

  // Negative integers (and "-0"); non-negative ones come as number_unsigned.
  bool number_integer(number_integer_t n) override {
    return value([&](Slot slot) {
      if (slot == Slot::V && n == 0) return set_v(0);
      if (slot != Slot::UpdatedAt) return false;
      record_.updated_at = n;
      return true;
    });
  }

  bool number_unsigned(number_unsigned_t n) override {
    return value([&](Slot slot) {
      if (slot == Slot::V) return set_v(n);
      if (slot != Slot::UpdatedAt || n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
      record_.updated_at = static_cast<int64_t>(n);
      return true;
    });
  }

  bool string(string_t& text) override {
    return value([&](Slot slot) {
      if (slot == Slot::UserId) {
        record_.user_id = std::move(text);
      } else if (slot == Slot::RefreshToken) {
        record_.refresh_token = std::move(text);
      } else {
        return false;
      }
      return true;
    });
  }

  bool start_object(std::size_t) override { return open(Form::Object); }
  bool start_array(std::size_t) override { return open(Form::Array); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    if (depth_ != 1) return true;
    key_slot_ = Slot::Skip;
    for (size_t i = 0; i < kKeys.size(); ++i) {
      if (name != kKeys[i]) continue;
      if (seen_[i]) return false;  // one of the four keys given twice
      seen_[i] = true;
      key_slot_ = static_cast<Slot>(i);
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Form { Object, Array };

  bool set_v(uint64_t n) {
    if (n > 255) return false;
    record_.v = static_cast<uint8_t>(n);
    return true;
  }

  // The slot of the next member of the top-level object or array; nothing past four elements.
  std::optional<Slot> member_slot() const {
    if (form_ == Form::Object) return key_slot_;
    if (elements_ < kKeys.size()) return static_cast<Slot>(elements_);
    return std::nullopt;
  }

  // A scalar value: `accept` decides for a record field; inside a skipped member anything goes.
  template <class Accept>
  bool value(Accept accept) {
    if (depth_ == 0) return false;  // the text must be an object or an array
    if (depth_ > 1) return true;
    const std::optional<Slot> slot = member_slot();
    if (!slot) return false;
    ++elements_;
    return *slot == Slot::Skip || accept(*slot);
  }

  bool open(Form form) {
    if (depth_ == 0) {
      form_ = form;
    } else if (depth_ == 1) {
      // Only a skipped member of the object form may hold an object or an array.
      if (member_slot() != Slot::Skip) return false;
      ++elements_;
    }
    ++depth_;
    return true;
  }

  bool close() {
    if (--depth_ == 0) closed_ = true;
    return true;
  }

  Form form_ = Form::Object;
  size_t depth_ = 0;
  Slot key_slot_ = Slot::Skip;
  std::array<bool, 4> seen_{};
  size_t elements_ = 0;  // members of the top level read so far
  bool closed_ = false;
  SharedRecord record_{1, {}, {}, 0};
};

}  // namespace

std::optional<SharedRecord> parse_shared_record(std::string_view text) {
  // The JSON reader would pass over a byte-order mark; the stored form never has one.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  RecordReader reader;
  if (!json::sax_parse(text, &reader, json::input_format_t::json, true)) return std::nullopt;
  std::optional<SharedRecord> record = reader.fields();
  if (!record || record->v != 1 || !is_valid_user_id(record->user_id) ||
      !is_valid_refresh_token(record->refresh_token)) {
    return std::nullopt;
  }
  return record;
}

}  // namespace vemso::signin

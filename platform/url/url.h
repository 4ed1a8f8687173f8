// A URL parser and serialiser following the WHATWG URL Standard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace platform::url {

// The origin of a URL: a (scheme, host, port) tuple, or opaque.
struct Origin {
  bool opaque = true;
  std::string scheme;            // lower-case, without ':'
  std::string host;              // serialised host
  std::optional<uint16_t> port;  // absent when it is the scheme's default

  // "scheme://host[:port]", or "null" when opaque.
  std::string serialize() const;
  bool operator==(const Origin&) const = default;
};

// A parsed URL record. Immutable; copy freely.
class Url {
 public:
  // The basic URL parser, with an optional base. Failure is a short reason.
  static Result<Url, std::string> parse(std::string_view input, const Url* base = nullptr);

  const std::string& href() const { return href_; }  // the serialisation
  std::string_view scheme() const;                   // lower-case, without ':'
  std::string_view username() const;
  std::string_view password() const;
  // The serialised host (IPv6 in brackets), without port; absent when the URL has no host.
  std::optional<std::string_view> host() const;
  std::optional<uint16_t> port() const;  // absent when null or the scheme's default
  std::string_view pathname() const;     // the serialised path
  std::string_view search() const;       // "" or "?..." as the URL API gives it
  std::string_view hash() const;         // "" or "#..." as the URL API gives it
  // The raw query and fragment, absent when null (search() and hash() give "" for empty ones).
  std::optional<std::string_view> query() const;
  std::optional<std::string_view> fragment() const;
  bool has_opaque_path() const { return opaque_path_; }
  bool is_special() const;
  Origin origin() const;

 private:
  // Component boundaries inside href_ (offsets), filled by the parser.
  std::string href_;
  uint32_t scheme_end_ = 0;      // href_[0, scheme_end_) is the scheme
  uint32_t username_begin_ = 0, username_end_ = 0;
  uint32_t password_begin_ = 0, password_end_ = 0;
  uint32_t host_begin_ = 0, host_end_ = 0;
  uint32_t path_begin_ = 0, path_end_ = 0;
  uint32_t query_begin_ = 0, query_end_ = 0;  // without '?'
  uint32_t fragment_begin_ = 0;               // without '#'
  std::optional<uint16_t> port_;
  bool has_host_ = false;
  bool has_query_ = false;
  bool has_fragment_ = false;
  bool opaque_path_ = false;

  friend class Parser;
};

// The host parser's domain-to-ASCII step (UTS 46 with the URL Standard's flags).
Result<std::string, std::string> domain_to_ascii(std::string_view domain, bool be_strict = false);

// The host parser: serialised host or failure. `is_opaque` for non-special schemes.
Result<std::string, std::string> parse_host(std::string_view input, bool is_opaque);

}  // namespace platform::url

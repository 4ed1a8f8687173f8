/*
 * Reads the parts of a parsed URL back out of its one serialised string. The component accessors
 * slice href_ by the offsets the parser stored, so the views they return hold only while that Url
 * lives unchanged. The has_ flags tell an absent host, query or fragment from an empty one. An
 * origin is computed on demand, for a blob URL by parsing its path as a URL of its own.
 */
#include "platform/url/url.h"

#include "platform/url/url_record.h"

namespace platform::url {

std::string Origin::serialize() const {
  if (opaque) return "null";
  std::string out = scheme + "://" + host;
  if (port) {
    out += ':';
    out += std::to_string(*port);
  }
  return out;
}

std::string_view Url::scheme() const { return std::string_view(href_).substr(0, scheme_end_); }

std::string_view Url::username() const {
  return std::string_view(href_).substr(username_begin_, username_end_ - username_begin_);
}

std::string_view Url::password() const {
  return std::string_view(href_).substr(password_begin_, password_end_ - password_begin_);
}

std::optional<std::string_view> Url::host() const {
  if (!has_host_) return std::nullopt;
  return std::string_view(href_).substr(host_begin_, host_end_ - host_begin_);
}

std::optional<uint16_t> Url::port() const { return port_; }

std::string_view Url::pathname() const {
  return std::string_view(href_).substr(path_begin_, path_end_ - path_begin_);
}

std::optional<std::string_view> Url::query() const {
  if (!has_query_) return std::nullopt;
  return std::string_view(href_).substr(query_begin_, query_end_ - query_begin_);
}

std::optional<std::string_view> Url::fragment() const {
  if (!has_fragment_) return std::nullopt;
  return std::string_view(href_).substr(fragment_begin_);
}

std::string_view Url::search() const {
  // With the '?' that precedes it in the serialisation.
  if (!has_query_ || query_end_ == query_begin_) return {};
  // The '?' sits just before query_begin_, so the slice starts one byte earlier and is one byte
  // longer.
  return std::string_view(href_).substr(query_begin_ - 1, query_end_ - query_begin_ + 1);
}

std::string_view Url::hash() const {
  if (!has_fragment_ || fragment_begin_ == href_.size()) return {};
  return std::string_view(href_).substr(fragment_begin_ - 1);
}

bool Url::is_special() const { return detail::is_special_scheme(scheme()); }

Origin Url::origin() const {
  const std::string_view s = scheme();
  if (s == "blob") {
    // The origin of the URL in the path, when that is an http(s) URL.
    auto inner = Url::parse(pathname());
    // Only http and https are followed, so a blob URL inside a blob URL gives an opaque origin and
    // the recursion stops there.
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
    return Origin{};
  }
  if (s == "http" || s == "https" || s == "ws" || s == "wss" || s == "ftp") {
    Origin o;
    o.opaque = false;
    o.scheme = std::string(s);
    o.host = std::string(host().value_or(std::string_view()));
    o.port = port_;
    return o;
  }
  // A file URL ends here too, although its scheme is special.
  return Origin{};
}

}  // namespace platform::url

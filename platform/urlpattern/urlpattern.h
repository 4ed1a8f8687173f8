// The part of the WHATWG URL Pattern standard that origin grants need: constructor strings
// split into components, literal text, "\" escapes and the "*" wildcard within a component.
// Named groups, regular-expression groups, "{...}" groups and modifiers are refused when
// compiling rather than half-supported.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/url/url.h"

namespace platform::urlpattern {

// A pattern's components as pattern strings; absent where the source did not give one.
struct Init {
  std::optional<std::string> protocol;
  std::optional<std::string> username;
  std::optional<std::string> password;
  std::optional<std::string> hostname;
  std::optional<std::string> port;
  std::optional<std::string> pathname;
  std::optional<std::string> search;
  std::optional<std::string> hash;

  bool operator==(const Init&) const = default;
};

// Splits a constructor string such as "https://*.example.com:8080/p?q#h" into its
// components. A text that names a host and no port gets the empty port; components the text
// does not reach stay absent.
Result<Init> parse_constructor_string(std::string_view text);

class UrlPattern {
 public:
  // Compiles the components. An absent component matches anything; an empty port matches
  // only the scheme's default port; a port equal to the scheme's default is made empty.
  static Result<UrlPattern> compile(const Init& init);

  // A constructor string, compiled. Relative patterns need a base URL and are refused.
  static Result<UrlPattern> parse(std::string_view text);

  // True when every component of the URL matches.
  bool test(const url::Url& url) const;

 private:
  // One component: literal runs and full wildcards, alternating.
  class Component {
   public:
    struct Part {
      bool wildcard = false;
      std::string text;
    };
    explicit Component(std::vector<Part> parts) : parts_(std::move(parts)) {}
    bool matches(std::string_view value) const;
    // The whole component when it is one literal run.
    std::optional<std::string_view> literal() const;

   private:
    std::vector<Part> parts_;
  };

  enum class Kind { Protocol, Username, Password, Hostname, Port, Pathname, Search, Hash };
  static Result<Component> compile_component(Kind kind, std::string_view pattern);

  UrlPattern(std::vector<Component> components) : components_(std::move(components)) {}

  // Indexed by Kind.
  std::vector<Component> components_;

  friend class ConstructorParser;
};

// A grant of remote pages: like UrlPattern::parse, but an absent or empty search or hash,
// and an absent or empty pathname or the pathname "/", match anything; so "https://host"
// admits every page of that origin.
Result<UrlPattern> parse_page_pattern(std::string_view text);

}  // namespace platform::urlpattern

/*
 * Compiles URL patterns and tests parsed URLs against them. A pattern text is first cut into
 * optional component texts, each of which becomes a list of literal runs and wildcards; a URL
 * matches when all of its components do. The rules table, the list of given texts, the compiled
 * components and the values taken from a URL are paired by position, in the order of Kind, so they
 * have to change together. The port is adjusted after the others are compiled because it depends
 * on the protocol.
 */
#include "platform/urlpattern/urlpattern.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "platform/urlpattern/tokenizer.h"

namespace platform::urlpattern {
namespace {

using detail::Token;

// Plain ranges rather than std::isalnum, whose answer depends on the locale and which is undefined
// for negative char values.
bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Ports are given as text because they are compared with the pattern's port in decimal form. A
// scheme without an entry, such as file, has no default.
std::optional<std::string_view> default_port(std::string_view scheme) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kDefaults = {
      {{"ftp", "21"}, {"http", "80"}, {"https", "443"}, {"ws", "80"}, {"wss", "443"}}};
  for (const auto& [name, port] : kDefaults) {
    if (name == scheme) return port;
  }
  return std::nullopt;
}

// Each component's name, and the characters its literal text may hold besides ASCII letters
// and digits (a port holds digits only): those the URL serialiser leaves as they are.
struct ComponentRules {
  std::string_view name;
  // Escaping a character does not get round this list. "%" is listed where percent-encoded text
  // can occur, so a pattern may spell out "%20" itself.
  std::string_view kept;
};
// Indexed by Kind. The sets differ where the serialiser does: search lacks the "'" that pathname
// and hash have.
constexpr std::array<ComponentRules, 8> kRules = {{
    {"protocol", "+-."},
    {"username", "-._~!$&'()*+,%"},
    {"password", "-._~!$&'()*+,%"},
    {"hostname", "-._~!$&'()*+,;="},
    {"port", ""},
    {"pathname", "-._~!$&'()*+,%/:;=@"},
    {"search", "-._~!$&()*+,%/:;=@?"},
    {"hash", "-._~!$&'()*+,%/:;=@?"},
}};

// Without a base URL a pattern must name its protocol.
Result<Init> parse_absolute(std::string_view text) {
  auto init = parse_constructor_string(text);
  if (init.ok() && !init->protocol) return err("a relative URL pattern needs a base URL");
  return init;
}

}  // namespace

// Literal text is held in the form the URL parser serialises, so that it compares byte for
// byte with a parsed URL. Characters whose canonical form would differ (they would be
// percent-encoded, or the host is not plain ASCII) are refused instead of canonicalised.
Result<UrlPattern::Component> UrlPattern::compile_component(Kind kind, std::string_view pattern) {
  auto tokens = detail::tokenize(pattern);
  if (!tokens.ok()) return err(std::move(tokens).error());

  const ComponentRules& rules = kRules[static_cast<std::size_t>(kind)];
  const auto refuse = [&rules](std::string_view why) {
    return err("URL pattern " + std::string(rules.name) + ": " + std::string(why));
  };
  const auto keeps = [kind, &rules](char c) {
    // Digits are allowed in every component, which is why this test comes before the one that
    // stops everything else in a port.
    if (c >= '0' && c <= '9') return true;
    if (kind == Kind::Port) return false;
    return is_ascii_alnum(c) || rules.kept.find(c) != std::string_view::npos;
  };

  std::vector<Component::Part> parts;
  for (const Token& t : tokens.value()) {
    switch (t.kind) {
      case Token::Kind::End:
        break;
      case Token::Kind::Asterisk:
        if (parts.empty() || !parts.back().wildcard) parts.push_back({true, {}});
        break;
      case Token::Kind::OtherModifier:
        return refuse("modifiers are not supported");
      // An unescaped ":" arrives here even in components whose list has it; there it has to be
      // written "\:".
      case Token::Kind::InvalidChar:
        return refuse("a lone ':'");
      case Token::Kind::Char:
      case Token::Kind::EscapedChar: {
        // A code point of several bytes is caught here, while a stray high byte has size 1 and is
        // refused by keeps().
        if (t.value.size() != 1) return refuse("non-ASCII text is not supported");
        char c = t.value[0];
        if (!keeps(c)) return refuse("'" + std::string(1, c) + "' is not supported");
        // The URL parser lowercases schemes and hosts, so the pattern has to as well; the other
        // components stay case-sensitive.
        if (kind == Kind::Protocol || kind == Kind::Hostname) c = ascii_lower(c);
        if (parts.empty() || parts.back().wildcard) parts.push_back({false, {}});
        parts.back().text.push_back(c);
      }
    }
  }
  return Component(std::move(parts));
}

bool UrlPattern::Component::matches(std::string_view value) const {
  if (parts_.empty()) return value.empty();
  std::size_t first = 0;
  std::size_t last = parts_.size();
  // Literal runs at either end are anchored there; the ones between wildcards are found
  // leftmost, which finds a match whenever one exists.
  if (!parts_.front().wildcard) {
    const std::string& head = parts_.front().text;
    if (value.substr(0, head.size()) != head) return false;
    value.remove_prefix(head.size());
    // A lone literal has to be the whole value, not just its beginning.
    if (parts_.size() == 1) return value.empty();
    ++first;
  }
  if (!parts_.back().wildcard) {
    const std::string& tail = parts_.back().text;
    // The size test keeps the subtraction from wrapping. The head is already gone, so the two ends
    // cannot share characters: "/a*a" does not match "/a".
    if (value.size() < tail.size() || value.substr(value.size() - tail.size()) != tail) {
      return false;
    }
    value.remove_suffix(tail.size());
    --last;
  }
  for (std::size_t i = first; i < last; ++i) {
    if (parts_[i].wildcard) continue;
    const std::size_t at = value.find(parts_[i].text);
    if (at == std::string_view::npos) return false;
    value.remove_prefix(at + parts_[i].text.size());
  }
  // Text left over belongs to a wildcard, since with the ends removed the last remaining part is
  // one.
  return true;
}

// The one text this component can match, or nullopt if it has a wildcard. The view points into the
// component and lasts only as long as its parts do.
std::optional<std::string_view> UrlPattern::Component::literal() const {
  if (parts_.empty()) return std::string_view();
  if (parts_.size() == 1 && !parts_[0].wildcard) return std::string_view(parts_[0].text);
  return std::nullopt;
}

Result<UrlPattern> UrlPattern::compile(const Init& init) {
  const std::array<const std::optional<std::string>*, 8> given = {
      &init.protocol, &init.username, &init.password, &init.hostname,
      &init.port,     &init.pathname, &init.search,   &init.hash};
  std::vector<Component> components;
  components.reserve(given.size());
  for (std::size_t i = 0; i < given.size(); ++i) {
    // An absent component matches anything, while one given as "" matches only an empty value.
    auto component =
        compile_component(static_cast<Kind>(i), given[i]->has_value() ? **given[i] : "*");
    if (!component.ok()) return err(std::move(component).error());
    components.push_back(std::move(component).value());
  }

  Component& port = components[static_cast<std::size_t>(Kind::Port)];
  // Only a port without wildcards is normalised; something like "80*" stays as compiled.
  if (const auto digits = port.literal(); digits && !digits->empty()) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits->data(), digits->data() + digits->size(), value);
    // Digits are all that can be here, so the only parse error is a number too large for unsigned.
    // Converting back to text drops leading zeros, as in "0443" to "443".
    if (ec != std::errc() || value > 65535) return err("URL pattern port: out of range");
    std::string canonical = std::to_string(value);
    // A protocol with a wildcard has no single default, so its port is kept as written.
    const auto scheme = components[static_cast<std::size_t>(Kind::Protocol)].literal();
    // A URL never states its scheme's default port, so the pattern must not either.
    if (scheme && default_port(*scheme) == std::optional<std::string_view>(canonical)) {
      // An empty port matches URLs that state none: with https, "443" ends up here.
      canonical.clear();
    }
    // Ends the life of the text that digits points to, so digits must not be read after this.
    port = Component(canonical.empty() ? std::vector<Component::Part>{}
                                       : std::vector<Component::Part>{{false, canonical}});
  }
  return UrlPattern(std::move(components));
}

Result<UrlPattern> UrlPattern::parse(std::string_view text) {
  auto init = parse_absolute(text);
  if (!init.ok()) return err(std::move(init).error());
  return compile(*init);
}

bool UrlPattern::test(const url::Url& url) const {
  // Room for the five digits of 65535. The port view points into this buffer, so it has to last
  // until matching is done.
  std::array<char, 8> port_text{};
  std::string_view port;
  if (const auto number = url.port()) {
    const auto [end, ec] =
        std::to_chars(port_text.data(), port_text.data() + port_text.size(), *number);
    port = std::string_view(port_text.data(), static_cast<std::size_t>(end - port_text.data()));
  }
  const std::array<std::string_view, 8> values = {url.scheme(),
                                                  url.username(),
                                                  url.password(),
                                                  url.host().value_or(std::string_view()),
                                                  port,
                                                  url.pathname(),
                                                  url.query().value_or(std::string_view()),
                                                  url.fragment().value_or(std::string_view())};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!components_[i].matches(values[i])) return false;
  }
  return true;
}

// Like UrlPattern::parse, but parts the text leaves empty match anything, so a pattern that names
// just a site covers its pages.
Result<UrlPattern> parse_page_pattern(std::string_view text) {
  auto init = parse_absolute(text);
  if (!init.ok()) return err(std::move(init).error());
  const auto any_when = [](std::optional<std::string>& component, bool also_slash) {
    // Absent would compile to "*" anyway; the change matters for the empty strings and the "/"
    // that the constructor-string parser fills in.
    if (!component || component->empty() || (also_slash && *component == "/")) component = "*";
  };
  any_when(init->search, false);
  any_when(init->hash, false);
  any_when(init->pathname, true);
  return UrlPattern::compile(*init);
}

}  // namespace platform::urlpattern

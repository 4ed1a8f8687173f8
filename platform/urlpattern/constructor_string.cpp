// The constructor-string parser: walks the tokens with a state machine and cuts the text
// into components at the separators that are plain text (not wildcards or modifiers).
#include <array>

#include "platform/urlpattern/tokenizer.h"
#include "platform/urlpattern/urlpattern.h"

namespace platform::urlpattern {

using detail::Token;

// Cuts one pattern text into an Init. index_ scans the tokens while component_start_ marks where
// the component in hand began, and the text between them is stored when the state changes.
// Components keep their raw pattern text, backslashes included, because they are tokenized again
// when compiled. The text has to outlive the parser, which holds views into it, and run() is meant
// for one call per object.
class ConstructorParser {
 public:
  ConstructorParser(std::string_view input, std::vector<Token> tokens)
      : input_(input), tokens_(std::move(tokens)) {}

  Result<Init> run();

 private:
  // Kept in URL order: change_state compares states with <= and >= to find the components that
  // were passed over, so a new state has to go in its proper place.
  enum class State {
    Init,
    Protocol,
    Authority,
    Username,
    Password,
    Hostname,
    Port,
    Pathname,
    Search,
    Hash,
    Done
  };

  // Looking past the end gives the End token, whose empty value matches no separator. This relies
  // on the tokenizer adding End even for empty input.
  const Token& token(std::size_t i) const {
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }

  // A separator only counts where it is plain text.
  bool is_plain(std::size_t offset, char c) const {
    const Token& t = token(index_ + offset);
    if (t.value.size() != 1 || t.value[0] != c) return false;
    return t.kind == Token::Kind::Char || t.kind == Token::Kind::EscapedChar ||
           t.kind == Token::Kind::InvalidChar;
  }
  bool is_search_prefix() const {
    if (is_plain(0, '?')) return true;
    if (token(index_).value != "?") return false;
    // A "?" right after a wildcard modifies it rather than starting the search.
    return index_ == 0 || tokens_[index_ - 1].kind != Token::Kind::Asterisk;
  }

  // Init, Authority and Done have no slot, as the text scanned in them belongs to no single
  // component.
  std::optional<std::string>* slot(State state) {
    switch (state) {
      case State::Protocol:
        return &result_.protocol;
      case State::Username:
        return &result_.username;
      case State::Password:
        return &result_.password;
      case State::Hostname:
        return &result_.hostname;
      case State::Port:
        return &result_.port;
      case State::Pathname:
        return &result_.pathname;
      case State::Search:
        return &result_.search;
      case State::Hash:
        return &result_.hash;
      default:
        return nullptr;
    }
  }

  // Runs up to, but not including, the current token. Offsets come from where tokens start, so an
  // escape keeps its backslash, and End stands at the input's length, which lets the last
  // component reach the end.
  std::string component_text() const {
    const std::size_t begin = token(component_start_).index;
    return std::string(input_.substr(begin, token(index_).index - begin));
  }

  // Goes back to the start of the component so that it is read again under another state. The zero
  // increment makes the loop visit that first token instead of stepping over it.
  void rewind() {
    index_ = component_start_;
    increment_ = 0;
  }

  void change_state(State next, std::size_t skip);
  Result<bool> protocol_is_special() const;

  std::string_view input_;
  std::vector<Token> tokens_;
  Init result_;
  State state_ = State::Init;
  std::size_t index_ = 0;
  std::size_t component_start_ = 0;
  // Set to 1 on each turn of run(); rewind and change_state clear it because they have already
  // placed index_.
  std::size_t increment_ = 1;
  // Known once the protocol's ":" is reached; it decides the default pathname and whether an
  // authority follows without "//".
  bool special_ = false;
};

void ConstructorParser::change_state(State next, std::size_t skip) {
  // Has to come before index_ and state_ move, since both the slot and the text depend on them.
  if (std::optional<std::string>* s = slot(state_)) *s = component_text();
  // Leaving Init means a relative pattern, whose earlier components stay absent. Ending at Done
  // leaves later ones absent too, and absent components compile to "*".
  if (state_ != State::Init && next != State::Done) {
    // Components skipped over on the way to a later one become empty, not absent.
    const bool before_host = state_ <= State::Password;
    const bool before_path = state_ <= State::Port;
    const bool before_search = state_ <= State::Pathname;
    if (before_host && next >= State::Port && !result_.hostname) result_.hostname = "";
    if (before_path && next >= State::Search && !result_.pathname) {
      result_.pathname = special_ ? "/" : "";
    }
    if (before_search && next == State::Hash && !result_.search) result_.search = "";
  }
  state_ = next;
  index_ += skip;
  component_start_ = index_;
  increment_ = 0;
}

// Called with index_ on the ":", so component_text() is the protocol. It is matched as a pattern,
// so "http*" counts as special because it can match "http".
Result<bool> ConstructorParser::protocol_is_special() const {
  auto protocol = UrlPattern::compile_component(UrlPattern::Kind::Protocol, component_text());
  if (!protocol.ok()) return err(std::move(protocol).error());
  static constexpr std::array<std::string_view, 6> kSpecial = {"ftp",   "file", "http",
                                                               "https", "ws",   "wss"};
  for (std::string_view scheme : kSpecial) {
    if (protocol->matches(scheme)) return true;
  }
  return false;
}

Result<Init> ConstructorParser::run() {
  while (index_ < tokens_.size()) {
    increment_ = 1;
    if (tokens_[index_].kind == Token::Kind::End) {
      if (state_ == State::Init) {
        // No protocol: the whole text is relative.
        rewind();
        if (is_plain(0, '#')) {
          change_state(State::Hash, 1);
        } else if (is_search_prefix()) {
          change_state(State::Search, 1);
        } else {
          // Nothing is skipped, as the first character is part of the pathname; the "#" and "?"
          // above are separators and are dropped.
          change_state(State::Pathname, 0);
        }
        index_ += increment_;
        continue;
      }
      if (state_ == State::Authority) {
        // "//" and no "@": what followed was the host after all.
        rewind();
        state_ = State::Hostname;
        index_ += increment_;
        continue;
      }
      // Stores the component in hand, which no separator has closed.
      change_state(State::Done, 0);
      break;
    }
    switch (state_) {
      case State::Init:
        // The first scan only asks whether there is a protocol; if so, it is read again from the
        // start as one.
        if (is_plain(0, ':')) {
          rewind();
          state_ = State::Protocol;
        }
        break;
      case State::Protocol:
        if (is_plain(0, ':')) {
          auto special = protocol_is_special();
          if (!special.ok()) return err(std::move(special).error());
          special_ = *special;
          if (is_plain(1, '/') && is_plain(2, '/')) {
            change_state(State::Authority, 3);
          } else {
            change_state(special_ ? State::Authority : State::Pathname, 1);
          }
        }
        break;
      case State::Authority:
        if (is_plain(0, '@')) {
          rewind();
          state_ = State::Username;
        } else if (is_plain(0, '/') || is_search_prefix() || is_plain(0, '#')) {
          rewind();
          state_ = State::Hostname;
        }
        break;
      case State::Username:
        if (is_plain(0, ':')) {
          change_state(State::Password, 1);
        } else if (is_plain(0, '@')) {
          change_state(State::Hostname, 1);
        }
        break;
      case State::Password:
        if (is_plain(0, '@')) change_state(State::Hostname, 1);
        break;
      case State::Hostname:
        // The cases from here fall through so that a component may end at any later separator: a
        // host can be followed directly by "/", "?" or "#".
        if (is_plain(0, ':')) {
          change_state(State::Port, 1);
          break;
        }
        [[fallthrough]];
      case State::Port:
        if (is_plain(0, '/')) {
          // The "/" is kept as the first character of the pathname.
          change_state(State::Pathname, 0);
          break;
        }
        [[fallthrough]];
      case State::Pathname:
        if (is_search_prefix()) {
          change_state(State::Search, 1);
          break;
        }
        [[fallthrough]];
      case State::Search:
        if (is_plain(0, '#')) change_state(State::Hash, 1);
        break;
      case State::Hash:
      case State::Done:
        break;
    }
    index_ += increment_;
  }
  // A host without a port means the scheme's default port. Left absent, the port would compile to
  // "*" and match every port.
  if (result_.hostname && !result_.port) result_.port = "";
  return result_;
}

// The tokens are views into text, but the Init returned owns its strings, so text is needed only
// during the call.
Result<Init> parse_constructor_string(std::string_view text) {
  auto tokens = detail::tokenize(text);
  if (!tokens.ok()) return err(std::move(tokens).error());
  return ConstructorParser(text, std::move(tokens).value()).run();
}

}  // namespace platform::urlpattern

// The basic URL parser: one pass of the URL Standard's state machine over the input bytes.
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/url/host_parser.h"
#include "platform/url/percent_encode.h"
#include "platform/url/url.h"
#include "platform/url/url_record.h"

namespace platform::url {

namespace detail {

bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
         scheme == "file";
}

std::optional<uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

}  // namespace detail

namespace {

using detail::EncodeSet;
using detail::UrlRecord;

// Longer input is refused, which keeps every offset of the result well inside 32 bits.
constexpr size_t kMaxInputLength = size_t{1} << 20;
constexpr int kEof = -1;

// The scheme states choose a route: relative to the base, authority, file or opaque path. The
// authority route runs through kAuthority, kHost, an optional kPort and kPathStart, while the file
// states know neither userinfo nor port. List paths are collected in kPath, and kQuery and
// kFragment come last.
enum class State {
  kSchemeStart,
  kScheme,
  kNoScheme,
  kSpecialRelativeOrAuthority,
  kPathOrAuthority,
  kRelative,
  kRelativeSlash,
  kSpecialAuthoritySlashes,
  kSpecialAuthorityIgnoreSlashes,
  kAuthority,
  kHost,
  kPort,
  kFile,
  kFileSlash,
  kFileHost,
  kPathStart,
  kPath,
  kOpaquePath,
  kQuery,
  kFragment,
};

// The cast matters where char is signed: UTF-8 bytes of 0x80 and up would be negative there and
// count as controls.
bool is_c0_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Leading and trailing C0 controls and spaces trimmed, tabs and newlines removed, ill-formed
// UTF-8 replaced.
std::string_view clean_input(std::string_view input, std::string& storage) {
  while (!input.empty() && is_c0_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_or_space(input.back())) input.remove_suffix(1);
  auto is_tab_or_newline = [](char c) { return c == '\t' || c == '\n' || c == '\r'; };
  if (std::any_of(input.begin(), input.end(), is_tab_or_newline)) {
    storage.reserve(input.size());
    for (char c : input) {
      if (!is_tab_or_newline(c)) storage += c;
    }
    input = storage;
  }
  // A separate string is needed because `input` may already view `storage`. The repair runs after
  // tabs and newlines are gone, since removing them can join a split sequence: C3 09 A9 becomes C3
  // A9, which is well-formed.
  std::string replaced;
  if (detail::replace_invalid_utf8(input, replaced)) {
    storage = std::move(replaced);
    input = storage;
  }
  return input;
}

bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && detail::is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && detail::is_ascii_alpha(s[0]) && s[1] == ':';
}

// The drive letter must be a whole segment at the start of the remaining input: "C|/x" and "C:"
// match, "C|x" does not.
bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  const char c = s[2];
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (detail::ascii_lower(a[i]) != b[i]) return false;
  }
  return true;
}

bool is_single_dot_segment(std::string_view s) { return s == "." || equals_ignoring_case(s, "%2e"); }

bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ignoring_case(s, ".%2e") || equals_ignoring_case(s, "%2e.") ||
         equals_ignoring_case(s, "%2e%2e");
}

void shorten_path(UrlRecord& url) {
  if (url.scheme == "file" && url.path.size() == 1 && is_normalized_windows_drive_letter(url.path[0])) {
    return;
  }
  if (!url.path.empty()) url.path.pop_back();
}

}  // namespace

// Runs the state machine for one input. The base is first split into a record, run() fills url_
// from the input and that record, and serialize() writes url_ out as a Url and notes the offsets.
// The class stays outside the unnamed namespace because Url names platform::url::Parser as its
// friend, which opens the private offsets to it. It holds only a view of the input and a pointer
// to the base, so both must outlive run().
class Parser {
 public:
  Parser(std::string_view input, const Url* base) : in_(input), base_url_(base) {}

  Result<Url, std::string> run();

 private:
  // Positions out of range give kEof, which lets states look ahead freely and lets p_ rest at -1
  // after a step back.
  int at(ptrdiff_t i) const {
    return (i >= 0 && static_cast<size_t>(i) < in_.size())
               ? static_cast<unsigned char>(in_[static_cast<size_t>(i)])
               : kEof;
  }
  bool next_is(char ch) const { return at(p_ + 1) == static_cast<unsigned char>(ch); }
  std::string_view from_pointer() const {
    const auto here = static_cast<size_t>(p_);
    return here < in_.size() ? in_.substr(here) : std::string_view();
  }
  bool special() const { return special_; }
  // Each change of scheme goes through here, which keeps special_ in step with url_.scheme.
  void set_scheme(std::string scheme) {
    url_.scheme = std::move(scheme);
    special_ = detail::is_special_scheme(url_.scheme);
  }
  void copy_base_authority() {
    url_.username = base_.username;
    url_.password = base_.password;
    url_.host = base_.host;
    url_.port = base_.port;
  }
  // '?' starts the query and '#' the fragment; true when `c` was one of them.
  bool begin_query_or_fragment(int c, State& state) {
    if (c == '?') {
      // emplace() also empties a query inherited from the base, so "?x" replaces that query and
      // does not extend it.
      url_.query.emplace();
      state = State::kQuery;
      return true;
    }
    if (c == '#') {
      url_.fragment.emplace();
      state = State::kFragment;
      return true;
    }
    return false;
  }

  static UrlRecord record_of(const Url& url);
  static Result<Url, std::string> serialize(UrlRecord& record);

  std::string_view in_;
  const Url* base_url_;
  UrlRecord base_;
  UrlRecord url_;
  bool special_ = false;
  ptrdiff_t p_ = 0;
};

// Rebuilds a record from the base's serialisation. The parts are already normalised and escaped,
// so they are copied and not encoded again. The fragment is left out because a relative reference
// does not inherit it.
UrlRecord Parser::record_of(const Url& url) {
  UrlRecord r;
  r.scheme = std::string(url.scheme());
  r.username = std::string(url.username());
  r.password = std::string(url.password());
  if (url.has_host_)
    r.host = std::string(url.href_.data() + url.host_begin_, url.host_end_ - url.host_begin_);
  r.port = url.port_;
  const std::string_view path = url.pathname();
  if (url.opaque_path_) {
    r.has_opaque_path = true;
    r.opaque_path = std::string(path);
  } else if (!path.empty()) {
    // A list path serialises as "/" before each segment, and no segment holds a '/'.
    size_t start = 1;
    // Empty segments are kept: "/a//b" gives "a", "" and "b", and "/" gives one empty segment, so
    // serialising restores the same path.
    while (true) {
      const size_t slash = path.find('/', start);
      r.path.emplace_back(
          path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
  }
  if (auto q = url.query()) r.query = std::string(*q);
  return r;
}

Result<Url, std::string> Parser::serialize(UrlRecord& r) {
  Url u;
  std::string& out = u.href_;
  // The 16 covers the separators and the port: with a host these are at most ':', "//", ':', '@',
  // ":65535", '?' and '#', together 13 bytes.
  size_t size = r.scheme.size() + r.username.size() + r.password.size() + r.opaque_path.size() + 16;
  if (r.host) size += r.host->size();
  for (const auto& s : r.path) size += s.size() + 1;
  if (r.query) size += r.query->size();
  if (r.fragment) size += r.fragment->size();
  // Parts taken from the base do not count towards the input limit, so the total is checked here
  // before offsets are narrowed to 32 bits.
  if (size > std::numeric_limits<uint32_t>::max() / 2) return err("URL too long");
  out.reserve(size);
  auto pos = [&out] { return static_cast<uint32_t>(out.size()); };

  out += r.scheme;
  u.scheme_end_ = pos();
  out += ':';
  u.username_begin_ = u.username_end_ = u.password_begin_ = u.password_end_ = pos();
  if (r.host) {
    out += "//";
    u.username_begin_ = pos();
    out += r.username;
    u.username_end_ = u.password_begin_ = u.password_end_ = pos();
    if (!r.password.empty()) {
      out += ':';
      u.password_begin_ = pos();
      out += r.password;
      u.password_end_ = pos();
    }
    if (!r.username.empty() || !r.password.empty()) out += '@';
    u.host_begin_ = pos();
    out += *r.host;
    u.host_end_ = pos();
    if (r.port) {
      out += ':';
      out += std::to_string(*r.port);
    }
    u.has_host_ = true;
  } else {
    u.host_begin_ = u.host_end_ = pos();
  }
  if (r.has_opaque_path) {
    u.path_begin_ = pos();
    out += r.opaque_path;
  } else {
    // "/." keeps a path that starts with an empty segment from reading as an authority.
    if (!r.host && r.path.size() > 1 && r.path[0].empty()) out += "/.";
    u.path_begin_ = pos();
    for (const auto& segment : r.path) {
      out += '/';
      out += segment;
    }
  }
  u.path_end_ = pos();
  u.query_begin_ = u.query_end_ = pos();
  if (r.query) {
    out += '?';
    u.query_begin_ = pos();
    out += *r.query;
    u.query_end_ = pos();
  }
  u.fragment_begin_ = pos();
  if (r.fragment) {
    out += '#';
    u.fragment_begin_ = pos();
    out += *r.fragment;
  }
  u.port_ = r.port;
  u.has_query_ = r.query.has_value();
  u.has_fragment_ = r.fragment.has_value();
  u.opaque_path_ = r.has_opaque_path;
  return u;
}

// Feeds one byte per turn to the current state. A state that leaves its byte to the next one steps
// p_ back, which cancels the loop's ++p_. `buffer` collects the scheme, userinfo, host, port or
// path segment in progress and must be emptied on a change of state unless the next state is meant
// to take over its content.
Result<Url, std::string> Parser::run() {
  if (base_url_ != nullptr) base_ = record_of(*base_url_);
  const bool has_base = base_url_ != nullptr;
  State state = State::kSchemeStart;
  std::string buffer;
  bool at_sign_seen = false, inside_brackets = false, password_token_seen = false;

  for (p_ = 0;; ++p_) {
    const int c = at(p_);
    switch (state) {
      case State::kSchemeStart:
        if (c != kEof && detail::is_ascii_alpha(static_cast<char>(c))) {
          buffer += detail::ascii_lower(static_cast<char>(c));
          state = State::kScheme;
        } else {
          state = State::kNoScheme;
          --p_;
        }
        break;

      case State::kScheme:
        if (c != kEof && (detail::is_ascii_alpha(static_cast<char>(c)) ||
                          detail::is_ascii_digit(static_cast<char>(c)) || c == '+' || c == '-' || c == '.')) {
          buffer += detail::ascii_lower(static_cast<char>(c));
        } else if (c == ':') {
          set_scheme(std::move(buffer));
          buffer.clear();
          if (url_.scheme == "file") {
            state = State::kFile;
          } else if (special() && has_base && base_.scheme == url_.scheme) {
            state = State::kSpecialRelativeOrAuthority;
          } else if (special()) {
            state = State::kSpecialAuthoritySlashes;
          } else if (next_is('/')) {
            state = State::kPathOrAuthority;
            ++p_;
          } else {
            url_.has_opaque_path = true;
            state = State::kOpaquePath;
          }
        } else {
          buffer.clear();
          state = State::kNoScheme;
          // There was no scheme after all, as in "a/b": the loop's ++p_ brings this to 0 and the
          // whole input is read again as a relative reference.
          p_ = -1;
        }
        break;

      case State::kNoScheme:
        if (!has_base || (base_.has_opaque_path && c != '#')) return err("relative URL without a base");
        if (base_.has_opaque_path && c == '#') {
          set_scheme(base_.scheme);
          url_.has_opaque_path = true;
          url_.opaque_path = base_.opaque_path;
          url_.query = base_.query;
          url_.fragment.emplace();
          state = State::kFragment;
        } else if (base_.scheme != "file") {
          state = State::kRelative;
          --p_;
        } else {
          state = State::kFile;
          --p_;
        }
        break;

      case State::kSpecialRelativeOrAuthority:
        if (c == '/' && next_is('/')) {
          state = State::kSpecialAuthorityIgnoreSlashes;
          ++p_;
        } else {
          state = State::kRelative;
          --p_;
        }
        break;

      case State::kPathOrAuthority:
        if (c == '/') {
          state = State::kAuthority;
        } else {
          state = State::kPath;
          --p_;
        }
        break;

      case State::kRelative:
        set_scheme(base_.scheme);
        if (c == '/' || (special() && c == '\\')) {
          state = State::kRelativeSlash;
        } else {
          copy_base_authority();
          url_.path = base_.path;
          url_.query = base_.query;
          if (!begin_query_or_fragment(c, state) && c != kEof) {
            url_.query.reset();
            shorten_path(url_);
            state = State::kPath;
            --p_;
          }
        }
        break;

      case State::kRelativeSlash:
        if (special() && (c == '/' || c == '\\')) {
          state = State::kSpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
          state = State::kAuthority;
        } else {
          copy_base_authority();
          state = State::kPath;
          --p_;
        }
        break;

      case State::kSpecialAuthoritySlashes:
        state = State::kSpecialAuthorityIgnoreSlashes;
        if (c == '/' && next_is('/')) {
          ++p_;
        } else {
          --p_;
        }
        break;

      case State::kSpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
          state = State::kAuthority;
          --p_;
        }
        break;

      case State::kAuthority:
        if (c == '@') {
          // The last '@' ends the userinfo, so an earlier one was part of it. In "a@b@h" the
          // second '@' turns "b" into "%40b", and the user name becomes "a%40b".
          if (at_sign_seen) buffer.insert(0, "%40");
          at_sign_seen = true;
          for (char b : buffer) {
            // Only the first ':' separates the password; in "u:p:q@h" the second is escaped and
            // the password is "p%3Aq".
            if (b == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            detail::percent_encode_byte(password_token_seen ? url_.password : url_.username,
                                        static_cast<unsigned char>(b), EncodeSet::kUserinfo);
          }
          buffer.clear();
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          if (at_sign_seen && buffer.empty()) return err("credentials without a host");
          p_ -= static_cast<ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::kHost;
        } else {
          buffer += static_cast<char>(c);
        }
        break;

      case State::kHost:
        // Colons inside brackets belong to an IPv6 address, so in "[::1]:80" only the last colon
        // ends the host.
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return err("missing host");
          auto host = parse_host(buffer, !special());
          if (!host) return err(std::move(host).error());
          url_.host = std::move(*host);
          buffer.clear();
          state = State::kPort;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          // The path start state must see the delimiter itself. An empty host is refused here only
          // for special schemes; for others parse_host decides.
          --p_;
          if (special() && buffer.empty()) return err("missing host");
          auto host = parse_host(buffer, !special());
          if (!host) return err(std::move(host).error());
          url_.host = std::move(*host);
          buffer.clear();
          state = State::kPathStart;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          buffer += static_cast<char>(c);
        }
        break;

      case State::kPort:
        if (c != kEof && detail::is_ascii_digit(static_cast<char>(c))) {
          buffer += static_cast<char>(c);
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          if (!buffer.empty()) {
            uint32_t port = 0;
            for (char d : buffer) {
              port = port * 10 + static_cast<uint32_t>(d - '0');
              // Checking after each digit keeps the value below 655360, so it cannot overflow
              // however many digits follow. Leading zeros change nothing: "0080" is 80.
              if (port > 65535) return err("port out of range");
            }
            const auto default_port = detail::default_port(url_.scheme);
            if (default_port && *default_port == port) {
              url_.port.reset();
            } else {
              url_.port = static_cast<uint16_t>(port);
            }
            buffer.clear();
          }
          state = State::kPathStart;
          --p_;
        } else {
          return err("invalid port");
        }
        break;

      case State::kFile:
        set_scheme("file");
        url_.host.emplace();
        if (c == '/' || c == '\\') {
          state = State::kFileSlash;
        } else if (has_base && base_.scheme == "file") {
          url_.host = base_.host;
          url_.path = base_.path;
          url_.query = base_.query;
          if (!begin_query_or_fragment(c, state) && c != kEof) {
            url_.query.reset();
            if (!starts_with_windows_drive_letter(from_pointer())) {
              shorten_path(url_);
            } else {
              url_.path.clear();
            }
            state = State::kPath;
            --p_;
          }
        } else {
          state = State::kPath;
          --p_;
        }
        break;

      case State::kFileSlash:
        if (c == '/' || c == '\\') {
          state = State::kFileHost;
        } else {
          if (has_base && base_.scheme == "file") {
            url_.host = base_.host;
            if (!starts_with_windows_drive_letter(from_pointer()) && !base_.path.empty() &&
                is_normalized_windows_drive_letter(base_.path[0])) {
              url_.path.push_back(base_.path[0]);
            }
          }
          state = State::kPath;
          --p_;
        }
        break;

      case State::kFileHost:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --p_;
          if (is_windows_drive_letter(buffer)) {
            // The buffer stays: the path state takes it as the drive letter segment.
            state = State::kPath;
          } else if (buffer.empty()) {
            url_.host.emplace();
            state = State::kPathStart;
          } else {
            auto host = parse_host(buffer, !special());
            if (!host) return err(std::move(host).error());
            if (*host == "localhost") host->clear();
            url_.host = std::move(*host);
            buffer.clear();
            state = State::kPathStart;
          }
        } else {
          buffer += static_cast<char>(c);
        }
        break;

      case State::kPathStart:
        if (special()) {
          state = State::kPath;
          if (c != '/' && c != '\\') --p_;
        } else if (!begin_query_or_fragment(c, state) && c != kEof) {
          state = State::kPath;
          if (c != '/') --p_;
        }
        break;

      case State::kPath:
        if (c == kEof || c == '/' || (special() && c == '\\') || c == '?' || c == '#') {
          const bool slash = c == '/' || (special() && c == '\\');
          // A dot segment at the end of the path leaves an empty one behind, so "/a/b/.." gives
          // "/a/" with its final slash; before a slash, the segment that follows takes that place.
          if (is_double_dot_segment(buffer)) {
            shorten_path(url_);
            if (!slash) url_.path.emplace_back();
          } else if (is_single_dot_segment(buffer)) {
            if (!slash) url_.path.emplace_back();
          } else {
            // Only the first segment of a file path can be a drive letter, and it is stored with
            // ':' so that shorten_path recognises it.
            if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer))
              buffer[1] = ':';
            url_.path.push_back(std::move(buffer));
          }
          buffer.clear();
          begin_query_or_fragment(c, state);
        } else {
          detail::percent_encode_byte(buffer, static_cast<unsigned char>(c), EncodeSet::kPath);
        }
        break;

      case State::kOpaquePath:
        if (begin_query_or_fragment(c, state) || c == kEof) break;
        // Only the space right before '?' or '#' is escaped: "a  ?x" gives "a %20?x".
        if (c == ' ') {
          // A space before a query or fragment is encoded so that it survives reparsing.
          url_.opaque_path += (next_is('?') || next_is('#')) ? "%20" : " ";
        } else {
          detail::percent_encode_byte(url_.opaque_path, static_cast<unsigned char>(c), EncodeSet::kC0Control);
        }
        break;

      case State::kQuery:
        if (c == '#') {
          url_.fragment.emplace();
          state = State::kFragment;
        } else if (c != kEof) {
          // The special set adds the single quote, which becomes "%27" in an http query but stays
          // as it is under a non-special scheme.
          detail::percent_encode_byte(*url_.query, static_cast<unsigned char>(c),
                                      special() ? EncodeSet::kSpecialQuery : EncodeSet::kQuery);
        }
        break;

      case State::kFragment:
        if (c != kEof)
          detail::percent_encode_byte(*url_.fragment, static_cast<unsigned char>(c), EncodeSet::kFragment);
        break;
    }
    // Stops once a state has consumed the end of input. A state that steps back from there leaves
    // p_ on the last byte, or at -1 for empty input, so the next state still sees kEof. Without
    // the test on p_, at(-1) would end the parse early, also when a failed scheme restarts it.
    if (at(p_) == kEof && p_ >= 0) break;
  }
  return serialize(url_);
}

// The limit applies to the raw input, before trimming. `storage` must live until run() returns,
// because the parser holds a view that may point into it; the resulting Url owns its own string.
Result<Url, std::string> Url::parse(std::string_view input, const Url* base) {
  if (input.size() > kMaxInputLength) return err("URL too long");
  std::string storage;
  const std::string_view cleaned = clean_input(input, storage);
  Parser parser(cleaned, base);
  return parser.run();
}

}  // namespace platform::url

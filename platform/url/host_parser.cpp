/*
 * Turns the host of a URL into its serialized form or an error. parse_host picks the route:
 * brackets lead to parse_ipv6, opaque hosts to percent-encoding, and other hosts are
 * percent-decoded and passed through domain_to_ascii before ends_in_a_number decides whether
 * parse_ipv4 must accept them. The address parsers build numbers first and then print them, so
 * different spellings of one address give the same text.
 */
#include "platform/url/host_parser.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/url/percent_encode.h"
#include "platform/url/url.h"

namespace platform::url {
namespace detail {

// '%' is absent, so an opaque host may carry percent escapes; domain_to_ascii refuses '%' and the
// control characters for domains itself.
bool is_forbidden_host_code_point(char c) {
  switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

namespace {

// An IPv4 number; values that cannot fit an address saturate, which the caller refuses.
std::optional<uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  unsigned radix = 10;
  // A "0x" prefix means hexadecimal and a leading '0' octal, while a lone "0" stays decimal. "0x"
  // by itself leaves no digits and yields 0; "08" fails, as 8 is no octal digit.
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  // 2^40 lies above the largest bound parse_ipv4 tests, 2^32, and leaves room for value * 16 + 15
  // in 64 bits, so a long input cannot wrap round to a small number.
  constexpr uint64_t kSaturated = uint64_t{1} << 40;
  uint64_t value = 0;
  for (char c : input) {
    unsigned digit;
    if (radix == 16 && is_ascii_hex_digit(c)) {
      digit = static_cast<unsigned>(hex_value(c));
    } else if (is_ascii_digit(c) && static_cast<unsigned>(c - '0') < radix) {
      digit = static_cast<unsigned>(c - '0');
    } else {
      return std::nullopt;
    }
    value = value * radix + digit;
    if (value > kSaturated) value = kSaturated;
  }
  return value;
}

void append_hex(std::string& out, uint16_t piece) {
  constexpr char kHex[] = "0123456789abcdef";
  bool started = false;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const unsigned digit = (piece >> shift) & 0xFu;
    // Leading zeros are dropped, but the last digit is written regardless: 0x0102 gives "102" and
    // 0 gives "0".
    if (digit != 0 || started || shift == 0) {
      out += kHex[digit];
      started = true;
    }
  }
}

std::string serialize_ipv6(const std::array<uint16_t, 8>& address) {
  // The first longest run of two or more zero pieces is compressed.
  int compress = -1;
  // Starting at 1 keeps a lone zero piece from being compressed; the strict comparison below keeps
  // the earliest of equal runs.
  int best = 1;
  for (int i = 0; i < 8;) {
    if (address[static_cast<size_t>(i)] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[static_cast<size_t>(j)] == 0) ++j;
    if (j - i > best) {
      best = j - i;
      compress = i;
    }
    i = j;
  }
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    if (i == compress) {
      // The piece before has already written one ':', so only a run at the start needs both.
      // 1:0:0:2:0:0:0:3 becomes "1:0:0:2::3".
      out += (i == 0) ? "::" : ":";
      i += best - 1;
      continue;
    }
    append_hex(out, address[static_cast<size_t>(i)]);
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}

}  // namespace

HostResult parse_ipv6(std::string_view input) {
  std::array<uint16_t, 8> address{};
  size_t piece = 0;
  std::optional<size_t> compress;
  size_t p = 0;
  const size_t n = input.size();
  auto at = [&](size_t i) { return i < n ? input[i] : '\0'; };
  if (at(p) == ':') {
    if (at(p + 1) != ':') return err("invalid IPv6 address");
    p += 2;
    ++piece;
    // Holds the index of the piece after the "::", which takes up one piece itself and so stands
    // for at least one zero. Once set, a second "::" is refused.
    compress = piece;
  }
  while (p < n) {
    if (piece == 8) return err("invalid IPv6 address");
    if (input[p] == ':') {
      if (compress) return err("invalid IPv6 address");
      ++p;
      ++piece;
      compress = piece;
      continue;
    }
    unsigned value = 0;
    size_t length = 0;
    while (length < 4 && p < n && is_ascii_hex_digit(input[p])) {
      value = value * 16 + static_cast<unsigned>(hex_value(input[p]));
      ++p;
      ++length;
    }
    if (p < n && input[p] == '.') {
      if (length == 0) return err("invalid IPv6 address");
      // The digits just read as hex open a dotted IPv4 part, so step back and read them again as
      // decimal. That part fills two pieces, so it can start at piece 6 at the latest.
      p -= length;
      if (piece > 6) return err("invalid IPv6 address");
      int numbers_seen = 0;
      while (p < n) {
        if (numbers_seen > 0) {
          if (input[p] == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return err("invalid IPv4 part of an IPv6 address");
          }
        }
        if (p >= n || !is_ascii_digit(input[p])) return err("invalid IPv4 part of an IPv6 address");
        std::optional<unsigned> ipv4_piece;
        while (p < n && is_ascii_digit(input[p])) {
          const auto digit = static_cast<unsigned>(input[p] - '0');
          if (!ipv4_piece) {
            ipv4_piece = digit;
          } else if (*ipv4_piece == 0) {
            // A further digit after 0 means a leading zero, as in "01".
            return err("invalid IPv4 part of an IPv6 address");
          } else {
            ipv4_piece = *ipv4_piece * 10 + digit;
          }
          if (*ipv4_piece > 255) return err("invalid IPv4 part of an IPv6 address");
          ++p;
        }
        // Two decimal numbers share a piece: 1 then 2 gives 1 * 0x100 + 2 = 0x0102.
        address[piece] = static_cast<uint16_t>(address[piece] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return err("invalid IPv4 part of an IPv6 address");
      break;
    }
    if (p < n && input[p] == ':') {
      ++p;
      if (p >= n) return err("invalid IPv6 address");
    } else if (p < n) {
      return err("invalid IPv6 address");
    }
    address[piece] = static_cast<uint16_t>(value);
    ++piece;
  }
  if (compress) {
    // Moves the pieces after the "::" to the end, last first, leaving zeros in the gap. For
    // "1::2", compress is 2 and piece is 3, so one swap takes address[2] to address[7].
    size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return err("invalid IPv6 address");
  }
  return serialize_ipv6(address);
}

HostResult parse_opaque_host(std::string_view input) {
  for (char c : input) {
    if (is_forbidden_host_code_point(c)) return err("forbidden code point in host");
  }
  std::string out;
  out.reserve(input.size());
  percent_encode_append(out, input, EncodeSet::kC0Control);
  return out;
}

// Looks at the last label only, ignoring one trailing dot. Digits count even when they form no
// valid number: "a.09" goes to parse_ipv4 and fails there instead of passing as a domain.
bool ends_in_a_number(std::string_view domain) {
  if (!domain.empty() && domain.back() == '.') {
    domain.remove_suffix(1);
  }
  const size_t dot = domain.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? domain : domain.substr(dot + 1);
  if (last.empty()) return false;
  bool all_digits = true;
  for (char c : last) all_digits = all_digits && is_ascii_digit(c);
  if (all_digits) return true;
  if (last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X')) {
    for (char c : last.substr(2)) {
      if (!is_ascii_hex_digit(c)) return false;
    }
    return true;
  }
  return false;
}

HostResult parse_ipv4(std::string_view input) {
  if (!input.empty() && input.back() == '.') input.remove_suffix(1);
  std::array<uint64_t, 4> numbers{};
  size_t count = 0;
  size_t start = 0;
  while (true) {
    const size_t dot = input.find('.', start);
    const std::string_view part =
        input.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (count == 4) return err("invalid IPv4 address");
    const auto number = parse_ipv4_number(part);
    if (!number) return err("invalid IPv4 address");
    numbers[count++] = *number;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  for (size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return err("invalid IPv4 address");
  }
  // The last number fills the bytes the earlier ones leave: with count 2 it must be below 2^24.
  // "127.1" gives (127 << 24) + 1, printed as 127.0.0.1.
  if (numbers[count - 1] >= (uint64_t{1} << (8 * (5 - count)))) return err("invalid IPv4 address");
  uint64_t ipv4 = numbers[count - 1];
  for (size_t i = 0; i + 1 < count; ++i) ipv4 += numbers[i] << (8 * (3 - i));
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((ipv4 >> shift) & 0xFF);
    if (shift != 0) out += '.';
  }
  return out;
}

}  // namespace detail

Result<std::string, std::string> parse_host(std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return err("unclosed IPv6 address");
    return detail::parse_ipv6(input.substr(1, input.size() - 2));
  }
  if (is_opaque) return detail::parse_opaque_host(input);
  // Tested after the opaque route, so an empty opaque host is accepted.
  if (input.empty()) return err("empty host");
  auto ascii = domain_to_ascii(detail::percent_decode(input));
  if (!ascii) return ascii;
  if (detail::ends_in_a_number(*ascii)) return detail::parse_ipv4(*ascii);
  return ascii;
}

}  // namespace platform::url

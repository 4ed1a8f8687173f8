// Domain to ASCII: UTS 46 ToASCII through libidn2, with the flags the URL Standard gives
// (CheckHyphens off, CheckBidi and CheckJoiners on, non-transitional, UseSTD3ASCIIRules and
// VerifyDnsLength only when strict), and the standard's own checks on the result.
#include <idn2.h>

#include <cstdlib>
#include <memory>

#include "platform/url/host_parser.h"
#include "platform/url/percent_encode.h"
#include "platform/url/url.h"

namespace platform::url {
namespace {

using detail::ascii_lower;

bool is_ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

void append_lower(std::string& out, std::string_view s) {
  for (char c : s) out += ascii_lower(c);
}

bool is_forbidden_domain_code_point(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F || c == '%' || detail::is_forbidden_host_code_point(c);
}

// The code points whose mapping differs between transitional and non-transitional processing.
bool has_deviation(std::string_view label) {
  return label.find("\xC3\x9F") != std::string_view::npos ||      // U+00DF
         label.find("\xCF\x82") != std::string_view::npos ||      // U+03C2
         label.find("\xE2\x80\x8C") != std::string_view::npos ||  // U+200C
         label.find("\xE2\x80\x8D") != std::string_view::npos;    // U+200D
}

// Whether the UTF-8 text may hold a right-to-left code point, where the bidi rule applies:
// true for anything in or near the right-to-left blocks (D6..DF is U+0580..U+07FF, E0 A0..A3
// U+0800..U+08FF), which errs on the side of keeping libidn2's stricter answer.
bool may_be_right_to_left(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0xD6 && b <= 0xDF) return true;
    if (b == 0xE0 && i + 1 < s.size()) {
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      if (b1 >= 0xA0 && b1 <= 0xA3) return true;
    }
    if (b == 0xEF && i + 1 < s.size()) {
      // U+FB00..U+FEFF (the presentation forms).
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      if (b1 >= 0xAC && b1 <= 0xBB) return true;
    }
    if (b == 0xF0 && i + 1 < s.size()) {
      // U+10800..U+10FFF and U+1E800..U+1EFFF.
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      if (b1 == 0x90 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 2]) >= 0xA0) return true;
      if (b1 == 0x9E && i + 2 < s.size() && static_cast<unsigned char>(s[i + 2]) >= 0xA0) return true;
    }
  }
  return false;
}

struct FreeIdn2 {
  void operator()(char* p) const { idn2_free(p); }
};

int idn2_label_to_ascii(const std::string& label, int flags, std::string& out) {
  char* raw = nullptr;
  const int rc = idn2_to_ascii_8z(label.c_str(), &raw, flags);
  std::unique_ptr<char, FreeIdn2> owned(raw);
  if (rc == IDN2_OK && raw != nullptr) out += raw;
  return rc;
}

// One label (possibly more, when mapping makes full stops) through libidn2.
Status label_to_ascii(std::string_view label, bool be_strict, std::string& out) {
  if (!be_strict && is_ascii(label) && !starts_with_ace_prefix(label)) {
    append_lower(out, label);
    return {};
  }
  if (be_strict) {
    // UseSTD3ASCIIRules: ASCII other than letters, digits and '-' is disallowed (libidn2
    // would drop some of it instead).
    for (char c : label) {
      if (static_cast<unsigned char>(c) < 0x80 && !detail::is_ascii_alpha(c) && !detail::is_ascii_digit(c) &&
          c != '-') {
        return err("domain not valid for DNS");
      }
    }
  }
  const std::string text(label);
  if (text.find('\0') != std::string::npos) return err("forbidden code point in host");
  const int std3 = be_strict ? IDN2_USE_STD3_ASCII_RULES : 0;
  int rc = idn2_label_to_ascii(text, IDN2_NONTRANSITIONAL | std3, out);
  // libidn2 adds the IDNA2008 code point rules to UTS 46 in non-transitional mode; where
  // transitional processing maps the label the same way and no bidi rule applies, its
  // UTS 46 validity is the one to use.
  if (rc == IDN2_DISALLOWED && !has_deviation(text) && !may_be_right_to_left(text)) {
    rc = idn2_label_to_ascii(text, IDN2_TRANSITIONAL | std3, out);
  }
  if (rc != IDN2_OK) return err(std::string("invalid domain: ") + idn2_strerror_name(rc));
  return {};
}

// The ASCII rules of UseSTD3ASCIIRules and the length limits of VerifyDnsLength (a trailing
// root label is allowed).
bool passes_strict_rules(std::string_view domain) {
  for (char c : domain) {
    if (!detail::is_ascii_alpha(c) && !detail::is_ascii_digit(c) && c != '-' && c != '.') return false;
  }
  if (!domain.empty() && domain.back() == '.') domain.remove_suffix(1);
  if (domain.empty() || domain.size() > 253) return false;
  size_t start = 0;
  while (true) {
    const size_t dot = domain.find('.', start);
    const size_t end = dot == std::string_view::npos ? domain.size() : dot;
    if (end == start || end - start > 63) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

Result<std::string, std::string> domain_to_ascii(std::string_view domain, bool be_strict) {
  std::string replaced;
  if (detail::replace_invalid_utf8(domain, replaced)) return err("invalid UTF-8 in host");

  std::string result;
  result.reserve(domain.size());
  if (!be_strict && is_ascii(domain)) {
    append_lower(result, domain);
  } else {
    // U+1E9E maps to U+00DF in current UTS 46 data; libidn2's older table maps it to "ss".
    std::string mapped;
    mapped.reserve(domain.size());
    for (size_t i = 0; i < domain.size(); ++i) {
      if (domain.substr(i, 3) == "\xE1\xBA\x9E") {
        mapped += "\xC3\x9F";
        i += 2;
      } else {
        mapped += domain[i];
      }
    }
    // Labels go through libidn2 one at a time: it would otherwise apply DNS length limits
    // and hyphen rules to ASCII labels that UTS 46 with these flags leaves alone.
    size_t start = 0;
    for (size_t i = 0; i <= mapped.size(); ++i) {
      size_t stop_len = 0;
      if (i == mapped.size() || mapped[i] == '.') {
        stop_len = 1;
      } else {
        const std::string_view rest = std::string_view(mapped).substr(i, 3);
        if (rest == "\xE3\x80\x82" || rest == "\xEF\xBC\x8E" || rest == "\xEF\xBD\xA1") stop_len = 3;
      }
      if (stop_len == 0) continue;
      if (start != 0) result += '.';
      if (auto s = label_to_ascii(std::string_view(mapped).substr(start, i - start), be_strict, result); !s) {
        return err(s.error());
      }
      i += stop_len - 1;
      start = i + 1;
    }
  }
  if (result.empty()) return err("empty host");
  for (char c : result) {
    if (is_forbidden_domain_code_point(c)) {
      return err("forbidden code point in host");
    }
  }
  if (be_strict && !passes_strict_rules(result)) return err("domain not valid for DNS");
  return result;
}

}  // namespace platform::url

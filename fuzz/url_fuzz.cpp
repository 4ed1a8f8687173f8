// Parse and reparse: the serialisation of a parsed URL parses to the same URL.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/url/url.h"

namespace {

using platform::url::Url;

// The views need not end in NUL, so their lengths are passed along. The abort is what the fuzzer
// records as a crash.
[[noreturn]] void fail(const char* what, std::string_view first, std::string_view second) {
  std::fprintf(stderr, "%s\n  first:  %.*s\n  second: %.*s\n", what, static_cast<int>(first.size()),
               first.data(), static_cast<int>(second.size()), second.data());
  std::abort();
}

// Components are compared even when the texts agree, since a URL made by relative resolution could
// hold a different split of the same text.
void check_reparse(const Url& url) {
  auto again = Url::parse(url.href());
  if (!again) fail("serialisation does not parse", url.href(), again.error());
  if (again->href() != url.href()) fail("reparse changes the serialisation", url.href(), again->href());
  if (again->scheme() != url.scheme() || again->username() != url.username() ||
      again->password() != url.password() || again->host() != url.host() || again->port() != url.port() ||
      again->pathname() != url.pathname() || again->query() != url.query() ||
      again->fragment() != url.fragment() || again->has_opaque_path() != url.has_opaque_path() ||
      !(again->origin() == url.origin())) {
    fail("reparse changes a component", url.href(), again->href());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The base choice below reads data[0], so at least one byte is needed.
  if (size == 0) return 0;
  // The first byte picks a base, so relative resolution is explored as well.
  static const char* const kBases[] = {
      nullptr, "https://u:p@h.example:8080/a/b?q#f", "file:///C:/a/b", "sc://h/a/b", "sc:opaque?q",
  };
  // With five bases, byte 7 picks index 2, the file URL; index 0 means no base.
  const char* base_text = kBases[data[0] % (sizeof(kBases) / sizeof(kBases[0]))];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  std::optional<Url> base;
  if (base_text != nullptr) {
    auto parsed = Url::parse(base_text);
    // The bases are fixed and expected to parse, so a refusal here is a finding in itself.
    if (!parsed) std::abort();
    base = *parsed;
  }
  auto url = Url::parse(input, base ? &*base : nullptr);
  // Input that does not parse is an ordinary outcome, not a finding.
  if (url) {
    check_reparse(*url);
    // The result serves as a base in turn.
    auto relative = Url::parse(input, &*url);
    if (relative) check_reparse(*relative);
  }
  return 0;
}

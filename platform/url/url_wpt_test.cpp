// Conformance with the web-platform-tests URL data, read in place.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "platform/url/url.h"

namespace platform::url {
namespace {

using nlohmann::json;

// Cases libidn2 cannot pass: its UTS 46 data is older than the test data's, and it applies
// IDNA2008 code point rules on top of UTS 46 in non-transitional processing.
const std::map<std::string, std::string>& known_idn2_gaps() {
  // A key has to equal the one the test builds, here "toascii " followed by the input, or the case
  // is run as usual. The text beside it is for the reader; run_case looks only at the key.
  static const std::map<std::string, std::string> gaps = {
      {"toascii a\u2020--", "libidn2 applies hyphen rules to U-labels; CheckHyphens is off"},
      {"toascii -\u2020", "libidn2 applies hyphen rules to U-labels; CheckHyphens is off"},
      {"toascii x01234567890123456789012345678901234567890123456789012345678901\u2020",
       "libidn2 refuses U-labels over 63 octets; VerifyDnsLength is off"},
      {"toascii look\u180Eout.net", "libidn2's UTS 46 data predates U+180E being ignored"},
      {"toascii look\u206Bout.net", "libidn2's UTS 46 data predates U+206B being ignored"},
      {"toascii \u04C0.com", "libidn2's UTS 46 data predates U+04C0 being mapped"},
      {"toascii \u2183.com", "libidn2's UTS 46 data predates U+2183 being mapped"},
      {"toascii \U0002F868.com", "libidn2's UTS 46 data refuses U+2F868 (now mapped to U+36FC)"},
  };
  return gaps;
}

// An unreadable file gives empty text, and with exceptions turned off the parse then returns a
// discarded value. That is not an array, so the ASSERT in each caller reports it.
json load(const std::string& name) {
  std::ifstream file(std::string(WPT_URL_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  json data = json::parse(text.str(), nullptr, false);
  return data;
}

// The URL API has no notion of an absent host and shows it as an empty string.
std::string field_or_empty(const std::optional<std::string_view>& v) { return std::string(v.value_or("")); }

// The URL API's view of a parsed URL, field by field, as the test data names them.
std::map<std::string, std::string> api_fields(const Url& u) {
  // Empty for a default port too, since the parser has already dropped it.
  const std::string port = u.port() ? std::to_string(*u.port()) : "";
  const std::string hostname = field_or_empty(u.host());
  // Keys match the member names in the JSON rows, because check_case looks them up by name. The
  // host entry joins name and port, as in "h.example:8443", and hostname leaves the port out.
  return {
      {"href", u.href()},
      {"origin", u.origin().serialize()},
      {"protocol", std::string(u.scheme()) + ":"},
      {"username", std::string(u.username())},
      {"password", std::string(u.password())},
      {"host", port.empty() ? hostname : hostname + ":" + port},
      {"hostname", hostname},
      {"port", port},
      {"pathname", std::string(u.pathname())},
      {"search", std::string(u.search())},
      {"hash", std::string(u.hash())},
  };
}

// A base that is not a string, such as JSON null, means none. A base that fails to parse fails the
// whole case, which satisfies a row that expects failure.
Result<Url, std::string> parse_with_base(const std::string& input, const json& base) {
  if (!base.is_string()) return Url::parse(input);
  auto parsed_base = Url::parse(base.get<std::string>());
  if (!parsed_base) return err("base: " + parsed_base.error());
  return Url::parse(input, &*parsed_base);
}

// A mismatch description, or "" when the case passes.
std::string check_case(const json& c) {
  const std::string input = c["input"].get<std::string>();
  auto url = parse_with_base(input, c["base"]);
  // Rows that should parse carry no such member, hence the default of false.
  if (c.value("failure", false)) {
    if (url) return "parsed as " + url->href() + ", expected failure";
    return "";
  }
  if (!url) return "failed: " + url.error();
  std::string mismatch;
  for (const auto& [name, got] : api_fields(*url)) {
    // A row need not list every field; those it leaves out are not compared.
    if (!c.contains(name)) continue;
    const std::string want = c[name].get<std::string>();
    // Differences are gathered rather than returned at the first, so one report shows every field
    // that is wrong.
    if (got != want) mismatch += " " + name + ": got \"" + got + "\" want \"" + want + "\";";
  }
  // Reparsing the serialisation gives it back.
  if (mismatch.empty()) {
    // Parsed without a base, since a serialised URL has to stand on its own. This runs only once
    // the fields agree, which keeps the report to the first cause.
    auto again = Url::parse(url->href());
    if (!again || again->href() != url->href()) mismatch = " reparse differs";
  }
  return mismatch;
}

// Counts for one data file; skipped cases are kept apart so that they do not pass for successes.
struct Tally {
  int passed = 0, failed = 0, skipped = 0;
  void print(const char* name) const {
    std::cout << name << " cases: " << passed << " passed, " << failed << " failed, " << skipped
              << " skipped (known libidn2 gaps)\n";
  }
};

void run_case(Tally& tally, const std::string& key, const std::string& mismatch) {
  // Looked up before the mismatch is considered, so a listed case counts as skipped whether or not
  // it would pass.
  if (known_idn2_gaps().count(key) != 0) {
    ++tally.skipped;
    return;
  }
  if (mismatch.empty()) {
    ++tally.passed;
  } else {
    ++tally.failed;
    // Dumping the key as JSON quotes it and escapes control characters, which keeps odd inputs
    // readable on one line. The failure is not fatal, so the remaining cases still run.
    ADD_FAILURE() << json(key).dump() << ":" << mismatch;
  }
}

TEST(UrlWpt, UrlTestData) {
  const json data = load("urltestdata.json");
  ASSERT_TRUE(data.is_array()) << "cannot read urltestdata.json";
  Tally tally;
  for (const json& c : data) {
    // Elements that are not objects, such as comment strings between the cases, hold nothing to
    // run.
    if (!c.is_object()) continue;
    std::string key = c["input"].get<std::string>();
    // The same input can appear with different bases, so the base is part of the name.
    if (c["base"].is_string()) key += " against " + c["base"].get<std::string>();
    run_case(tally, key, check_case(c));
  }
  tally.print("urltestdata.json");
}

TEST(UrlWpt, ToAscii) {
  const json data = load("toascii.json");
  ASSERT_TRUE(data.is_array()) << "cannot read toascii.json";
  Tally tally;
  for (const json& c : data) {
    if (!c.is_object()) continue;
    const std::string input = c["input"].get<std::string>();
    // The input is tried as the host of a whole URL; the fixed "/x" after it shows whether the
    // host ended where it should.
    auto url = Url::parse("https://" + input + "/x");
    std::string mismatch;
    // A null output marks a domain that has to be refused.
    if (c["output"].is_null()) {
      if (url) mismatch = "parsed as " + url->href() + ", expected failure";
    } else {
      const std::string want = c["output"].get<std::string>();
      if (!url) {
        mismatch = "failed: " + url.error();
      } else if (url->host() != want || url->href() != "https://" + want + "/x") {
        mismatch = "got " + url->href() + " want host " + want;
      }
    }
    run_case(tally, "toascii " + input, mismatch);
  }
  tally.print("toascii.json");
}

}  // namespace
}  // namespace platform::url

/*
 * Builds script text that assigns window globals and then runs the bridge. Global values pass
 * through quote_script_string, while the bridge text is appended as it stands and so must already
 * be script. boot_lang works apart from the builders: it reads the environment and returns a code
 * that fits their lang parameter.
 */
#include "src/main/init_script.h"

#include <unicode/uchar.h>

#include <cstdio>

#include "platform/text/unicode_text.h"
#include "platform/text/utf8.h"

namespace vemso::shell {

namespace {

bool needs_unicode_escape(char32_t scalar) {
  const auto c = static_cast<UChar32>(scalar);
  // Tested ahead of the category, because a mark such as U+0301 would reach the default case below
  // and, written raw, attach to the character before it.
  if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND)) return true;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    case U_SPACE_SEPARATOR:
      return c != ' ';
    default:
      return false;
  }
}

}  // namespace

std::string quote_script_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  // The loop has no increment of its own: it ends only because next_utf8 moves i forward.
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    if (!platform::text::next_utf8(text, i, c)) c = 0xFFFD;  // callers pass valid text; a stray byte stays inside
    // Each `continue` goes on with the outer loop, so only characters without a short escape reach
    // the test below the switch.
    switch (c) {
      case 0:
        out += "\\0";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '"':
        out += "\\\"";
        continue;
      default:
        break;
    }
    if (needs_unicode_escape(c)) {
      char buf[16];
      // The longest result, for 0x10FFFF, is 10 characters and a terminator, which fits in the 16
      // bytes.
      std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
      out += buf;
    } else {
      platform::text::append_utf8(out, c);
    }
  }
  out.push_back('"');
  return out;
}

std::string boot_lang() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = platform::text::env_text(name);
    if (!value) continue;
    // "C.UTF-8" is cut to "c", which fails the length test, so the next variable is tried. The
    // value is not trimmed: " fa_IR" gives three bytes and is passed over too.
    const auto code = platform::text::to_lower_full(std::string_view(*value).substr(0, value->find_first_of("_.-@")));
    if (code.size() == 2) return code;
  }
  return "";
}

std::string main_window_init_script(std::string_view start_url, std::string_view lang, std::string_view bridge) {
  std::string script = "window.__VS_PANEL_URL=" + quote_script_string(start_url) +
                       ";\nwindow.__VS_BOOT_LANG=" + quote_script_string(lang) + ";\n";
  script += bridge;
  return script;
}

std::string opened_window_init_script(std::string_view panel_url, std::string_view bridge) {
  std::string script = "window.__VS_PANEL_URL=" + quote_script_string(panel_url) + ";\n";
  script += bridge;
  return script;
}

}  // namespace vemso::shell

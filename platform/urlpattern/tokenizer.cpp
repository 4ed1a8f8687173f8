#include "platform/urlpattern/tokenizer.h"

namespace platform::urlpattern::detail {
namespace {

// Bytes in the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string_view code_point_at(std::string_view input, std::size_t i) {
  const std::size_t length = sequence_length(static_cast<unsigned char>(input[i]));
  return input.substr(i, i + length <= input.size() ? length : 1);
}

// Could this start a group name? Any non-ASCII code point might be an identifier start, so
// it counts as one: the name would be refused either way.
bool starts_name(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '$' || u == '_' || u >= 0x80;
}

}  // namespace

Result<std::vector<Token>> tokenize(std::string_view input) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < input.size()) {
    const char c = input[i];
    switch (c) {
      case '*':
        tokens.push_back({Token::Kind::Asterisk, i, input.substr(i, 1)});
        ++i;
        continue;
      case '?':
      case '+':
        tokens.push_back({Token::Kind::OtherModifier, i, input.substr(i, 1)});
        ++i;
        continue;
      case '\\': {
        if (i + 1 == input.size()) return err("URL pattern ends with an escape");
        const std::string_view escaped = code_point_at(input, i + 1);
        tokens.push_back({Token::Kind::EscapedChar, i, escaped});
        i += 1 + escaped.size();
        continue;
      }
      case '{':
      case '}':
        return err("URL pattern groups are not supported");
      case '(':
        return err("URL pattern regular expressions are not supported");
      case ':':
        if (i + 1 < input.size() && starts_name(input[i + 1])) {
          return err("URL pattern named groups are not supported");
        }
        tokens.push_back({Token::Kind::InvalidChar, i, input.substr(i, 1)});
        ++i;
        continue;
      default: {
        const std::string_view text = code_point_at(input, i);
        tokens.push_back({Token::Kind::Char, i, text});
        i += text.size();
      }
    }
  }
  tokens.push_back({Token::Kind::End, input.size(), {}});
  return tokens;
}

}  // namespace platform::urlpattern::detail

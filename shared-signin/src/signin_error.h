// The error of every sign-in operation; its text is what the page or the command line sees.
#pragma once

#include <string_view>

#include "shared-signin/src/net/net_error.h"

namespace vemso::signin {

class SigninError {
 public:
  enum class Kind { Busy, Refused, NoVault, Other };

  static SigninError busy() { return SigninError(Kind::Busy, "busy"); }
  static SigninError refused() { return SigninError(Kind::Refused, "refused"); }
  static SigninError no_vault() { return SigninError(Kind::NoVault, "no-vault"); }
  // `fixed_text` is one of "bad-token", "bad-ticket", "unavailable", "bad-reply".
  static SigninError other(const char* fixed_text) { return SigninError(Kind::Other, fixed_text); }

  // Rejected gives Refused, Failed gives "unavailable", BadReply gives "bad-reply".
  static SigninError from(NetError error);

  Kind kind() const { return kind_; }
  std::string_view text() const { return text_; }
  bool operator==(const SigninError& other) const { return kind_ == other.kind_ && text() == other.text(); }

 private:
  SigninError(Kind kind, const char* text) : kind_(kind), text_(text) {}
  Kind kind_;
  const char* text_;
};

inline SigninError SigninError::from(NetError error) {
  switch (error) {
    case NetError::Rejected: return refused();
    case NetError::Failed: return other("unavailable");
    case NetError::BadReply: break;
  }
  return other("bad-reply");
}

}  // namespace vemso::signin

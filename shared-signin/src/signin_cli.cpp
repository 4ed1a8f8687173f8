#include "shared-signin/src/signin_cli.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "shared-signin/src/net/sign_out.h"
#include "shared-signin/src/signin_dir.h"
#include "shared-signin/src/signin_store.h"

namespace vemso::signin {

namespace {

struct Outcome {
  int exit_code;
  std::FILE* stream;
  std::string line;
};

Outcome report_state(const SigninStore& store) {
  auto record = load_shared_record(store);
  const bool signed_in = record.ok() && record->has_value();
  return {0, stdout, std::string("shared sign-in: ") + (signed_in ? "signed in" : "signed out")};
}

Outcome sign_out(SigninStore& store) {
  auto removed = sign_out_everywhere(store);
  if (!removed) {
    return {2, stderr, "shared sign-in: sign-out failed (" + std::string(removed.error().text()) + ")"};
  }
  return {0, stdout, std::string("shared sign-in: signed out (") + (*removed ? "record removed" : "no record") + ")"};
}

}  // namespace

void run_signin_cli_mode(const std::vector<std::string>& args) {
  const auto present = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
  const bool state = present("--vemso-signin-state");
  if (!state && !present("--vemso-signout")) return;

  const Outcome outcome = [&] {
    SigninStore store = open_signin_store(signin_dir());
    return state ? report_state(store) : sign_out(store);
  }();  // the store, and with it its HTTP client's thread, ends here
  const std::string line = outcome.line + '\n';
  std::fwrite(line.data(), 1, line.size(), outcome.stream);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(outcome.exit_code);
}

}  // namespace vemso::signin

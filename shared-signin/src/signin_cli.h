// The command-line options that report or clear the shared sign-in and end the process at once,
// without a window: "--vemso-signin-state" and "--vemso-signout".
#pragma once

#include <string>
#include <vector>

namespace vemso::signin {

// Given all process arguments (the program name included): returns when neither option is
// among them. Otherwise prints the result line and ends the process: 0, or 2 when a sign-out
// failed. "--vemso-signin-state" wins when both are present.
void run_signin_cli_mode(const std::vector<std::string>& args);

}  // namespace vemso::signin

// A program that does nothing but the sign-in command-line options, for testing them apart
// from the shell. When neither option is given it says so and exits with 0.
#include <cstdio>
#include <string>
#include <vector>

#include "shared-signin/src/signin_cli.h"

int main(int argc, char** argv) {
  vemso::signin::run_signin_cli_mode(std::vector<std::string>(argv, argv + argc));
  std::puts("signin_cli_driver: no sign-in option");
  return 0;
}

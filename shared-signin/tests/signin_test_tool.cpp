// Performs single operations of the sign-in library for the process-level tests, and prints
// each outcome as one JSON line. A test tool: it prints tickets and tokens, the library never does.
//
//   signin_test_tool lock-counter DIR N        N lock-guarded increments of DIR/counter
//   signin_test_tool lock-hold DIR             takes the lock, prints, holds it until stdin ends
//   signin_test_tool marker-signouts DIR N LOG N times under the lock: advance the marker and
//                                              append the value read back to LOG
//   signin_test_tool mint TOKEN | exchange TICKET | refresh TOKEN | logout TOKEN
//   signin_test_tool fallback-mint TOKEN       mint through the HTTP client's default client
//   signin_test_tool vault-put-hex HEX | vault-get | vault-delete
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shared-signin/src/device_lock.h"
#include "shared-signin/src/net/signin_client.h"
#include "shared-signin/src/signed_out_marker.h"
#include "shared-signin/src/signin_dir.h"
#include "shared-signin/src/signin_store.h"

namespace {

using json = nlohmann::json;
using namespace vemso::signin;
using namespace std::chrono_literals;

void print(const json& value) {
  std::cout << value.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
}

const char* net_error_name(NetError error) {
  switch (error) {
    case NetError::Rejected: return "Rejected";
    case NetError::Failed: return "Failed";
    case NetError::BadReply: break;
  }
  return "BadReply";
}

// The lock, tried again after every Busy; counts the tries that came back Busy.
DeviceLock lock_persistently(const std::filesystem::path& dir, long& busy) {
  for (;;) {
    auto lock = acquire_device_lock(dir, 3s);
    if (lock) return std::move(lock).value();
    if (lock.error().kind == LockError::Kind::Io) {
      print({{"error", lock.error().text}});
      std::exit(1);
    }
    ++busy;
  }
}

int lock_counter(const std::filesystem::path& dir, long rounds) {
  long busy = 0;
  const auto counter = dir / "counter";
  for (long i = 0; i < rounds; ++i) {
    DeviceLock lock = lock_persistently(dir, busy);
    long value = 0;
    std::ifstream(counter) >> value;
    std::ofstream(counter, std::ios::trunc) << value + 1 << '\n';
  }
  print({{"busy", busy}});
  return 0;
}

int lock_hold(const std::filesystem::path& dir) {
  auto lock = acquire_device_lock(dir, 3s);
  if (!lock) {
    print({{"error", lock.error().kind == LockError::Kind::Busy ? "busy" : lock.error().text}});
    return 1;
  }
  print({{"held", lock->path().string()}});
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  return 0;
}

int marker_signouts(const std::filesystem::path& dir, long rounds, const std::string& log) {
  long busy = 0;
  for (long i = 0; i < rounds; ++i) {
    DeviceLock lock = lock_persistently(dir, busy);
    write_signed_out_at(dir);
    const std::string line = std::to_string(read_signed_out_at(dir)) + "\n";
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    static_cast<void>(::write(fd, line.data(), line.size()));
    ::close(fd);
  }
  print({{"busy", busy}});
  return 0;
}

template <class T, class Show>
int show_call(const platform::Result<T, NetError>& result, Show show) {
  if (!result) {
    print({{"error", net_error_name(result.error())}});
  } else {
    print(show(*result));
  }
  return 0;
}

int call(const std::string& what, const std::string& arg) {
  platform::http::Client client = signin_http_client();
  if (what == "mint") return show_call(mint_ticket(client, arg), [](const std::string& t) { return json{{"ticket", t}}; });
  if (what == "fallback-mint") {
    platform::http::Client fallback = client_or_fallback({std::nullopt, 8s, "not\na header"});
    return show_call(mint_ticket(fallback, arg), [](const std::string& t) { return json{{"ticket", t}}; });
  }
  if (what == "exchange") {
    return show_call(exchange_ticket(client, arg), [](const ClientSession& s) {
      return json{{"user_id", s.user_id}, {"token", s.token}, {"refresh_token", s.refresh_token}};
    });
  }
  if (what == "refresh") {
    return show_call(refresh_session(client, arg), [](const RefreshedSession& s) {
      return json{{"token", s.token}, {"refresh_token", s.refresh_token}};
    });
  }
  logout_everywhere(client, arg);
  print({{"done", true}});
  return 0;
}

std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

int vault(const std::string& what, const std::vector<std::string>& args) {
  const SigninStore store = open_signin_store(signin_dir());
  if (what == "vault-put-hex") {
    const auto stored = store_shared_record(store, from_hex(args.at(2)));
    print(stored ? json{{"stored", true}} : json{{"failure", stored.error()}});
  } else if (what == "vault-get") {
    const auto loaded = load_shared_record(store);
    if (!loaded) {
      print({{"failure", loaded.error()}});
    } else if (!loaded->has_value()) {
      print({{"record", nullptr}});
    } else {
      const SharedRecord& r = **loaded;
      print({{"record",
              {{"v", r.v}, {"user_id", r.user_id}, {"refresh_token", r.refresh_token}, {"updated_at", r.updated_at}}}});
    }
  } else {
    const auto deleted = delete_shared_record(store);
    print(deleted ? json{{"deleted", true}} : json{{"failure", deleted.error()}});
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (args.size() < 2) return 2;
  const std::string& what = args[1];
  if (what == "lock-counter" && args.size() == 4) return lock_counter(args[2], std::stol(args[3]));
  if (what == "lock-hold" && args.size() == 3) return lock_hold(args[2]);
  if (what == "marker-signouts" && args.size() == 5) return marker_signouts(args[2], std::stol(args[3]), args[4]);
  if ((what == "mint" || what == "fallback-mint" || what == "exchange" || what == "refresh" || what == "logout") &&
      args.size() == 3) {
    return call(what, args[2]);
  }
  if (what.starts_with("vault-")) return vault(what, args);
  std::cerr << "signin_test_tool: unknown command\n";
  return 2;
}

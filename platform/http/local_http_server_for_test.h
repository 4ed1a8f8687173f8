// Test helper: a plain HTTP server on 127.0.0.1 that answers requests in order with canned
// replies and records every request's bytes. A reply can hold its head or the rest of its body
// back until the server is destroyed, so time-outs can be tested without sleeping.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::http::testing {

struct CannedReply {
  std::string head;        // status line and headers, ending with the blank line
  std::string body;        // sent right after the head
  bool hold_head = false;  // send nothing until the server is destroyed
  bool hold_after_body = false;  // after `body`, send nothing more until destroyed
};

class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::vector<CannedReply> replies) : replies_(std::move(replies)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  ~LocalHttpServer() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }

  uint16_t port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Every request received so far: head and body bytes as they came.
  std::vector<std::string> requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  bool stopping() {
    const std::lock_guard lock(mutex_);
    return stopping_;
  }

  void hold() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return stopping_; });
  }

  bool readable(int fd) {
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) return true;
      if (stopping()) return false;
    }
  }

  // One request from `fd` (head and Content-Length body), or empty at the end of the stream.
  std::string read_request(int fd, std::string& pending) {
    char buffer[4096];
    for (;;) {
      const size_t head_end = pending.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        size_t body_length = 0;
        const std::string head = pending.substr(0, head_end);
        for (const char* name : {"\r\nContent-Length: ", "\r\ncontent-length: "}) {
          const size_t at = head.find(name);
          if (at != std::string::npos) body_length = std::stoul(head.substr(at + std::string(name).size()));
        }
        const size_t total = head_end + 4 + body_length;
        if (pending.size() >= total) {
          std::string request = pending.substr(0, total);
          pending.erase(0, total);
          return request;
        }
      }
      if (!readable(fd)) return {};
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got <= 0) return {};
      pending.append(buffer, static_cast<size_t>(got));
    }
  }

  static void send_all(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  void serve() {
    size_t next = 0;
    while (!stopping() && readable(listener_)) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      std::string pending;
      for (;;) {
        std::string request = read_request(connection, pending);
        if (request.empty()) break;
        {
          const std::lock_guard lock(mutex_);
          requests_.push_back(std::move(request));
        }
        if (next >= replies_.size()) break;
        const CannedReply& reply = replies_[next++];
        if (reply.hold_head) hold();
        send_all(connection, reply.head + reply.body);
        if (reply.hold_after_body) hold();
      }
      ::close(connection);
    }
  }

  std::vector<CannedReply> replies_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace platform::http::testing

#include "platform/http/http_client.h"

#include <deque>
#include <system_error>
#include <thread>

#include "platform/http/transfer.h"

namespace platform::http {

namespace {

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

CURLcode global_init() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  return result;
}

void abandon(Transfer& transfer) {
  transfer.abandoned = true;
  transfer.changed.notify_all();
}

}  // namespace

// The client's thread and the transfers queued for it.
class Client::Worker {
 public:
  Worker(ClientOptions options, EasyHandle easy) : options_(std::move(options)), easy_(std::move(easy)) {}
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  ~Worker() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      if (current_) abandon(*current_);
      for (const auto& queued : queue_) abandon(*queued);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void start() { thread_ = std::thread([this] { run(); }); }

  void submit(std::shared_ptr<Transfer> transfer) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(transfer));
    }
    wake_.notify_one();
  }

  const ClientOptions& options() const { return options_; }

 private:
  void run() {
    for (;;) {
      std::shared_ptr<Transfer> transfer;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        transfer = std::move(queue_.front());
        queue_.pop_front();
        current_ = transfer;
      }
      if (transfer->abandoned) {
        finish_unrun(*transfer);
      } else {
        perform(easy_.get(), options_, *transfer);
      }
      const std::lock_guard lock(mutex_);
      current_.reset();
    }
    const std::lock_guard lock(mutex_);
    for (const auto& queued : queue_) finish_unrun(*queued);
  }

  static void finish_unrun(Transfer& transfer) {
    {
      const std::lock_guard lock(transfer.mutex);
      transfer.finished = true;
      transfer.error = "http: the request was abandoned before it was sent";
    }
    transfer.changed.notify_all();
  }

  const ClientOptions options_;
  EasyHandle easy_;  // used on the client's thread only
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Transfer>> queue_;
  std::shared_ptr<Transfer> current_;
  bool stopping_ = false;
  std::thread thread_;
};

Result<Client> Client::create(const ClientOptions& options) {
  if (const CURLcode init = global_init(); init != CURLE_OK) {
    return err(std::string("http: cannot set up the transport: ") + curl_easy_strerror(init));
  }
  if (!is_valid_header_value(options.user_agent)) return err("http: the user agent cannot form a header");
  EasyHandle easy(curl_easy_init());
  if (!easy) return err("http: cannot set up the transport");
  auto worker = std::make_unique<Worker>(options, std::move(easy));
  try {
    worker->start();
  } catch (const std::system_error& e) {
    return err(std::string("http: cannot start the client's thread: ") + e.what());
  }
  return Client(std::move(worker));
}

Client::Client(std::unique_ptr<Worker> worker) : worker_(std::move(worker)) {}
Client::Client(Client&&) noexcept = default;
Client& Client::operator=(Client&&) noexcept = default;
Client::~Client() = default;

Result<Response> Client::post_json(const std::string& url, std::string_view json_body,
                                   std::optional<std::string_view> bearer_token) {
  if (bearer_token && !is_valid_header_value(*bearer_token)) {
    return err("http: the token cannot form a header value; nothing was sent");
  }
  auto transfer = std::make_shared<Transfer>();
  transfer->url = url;
  transfer->body = json_body;
  if (bearer_token) transfer->bearer_token = std::string(*bearer_token);

  const auto timeout = worker_->options().timeout;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  worker_->submit(transfer);

  std::unique_lock lock(transfer->mutex);
  transfer->changed.wait_until(lock, deadline, [&] { return transfer->head_in || transfer->finished; });
  if (transfer->head_in) {
    const long status = transfer->status;
    lock.unlock();
    return Response(std::move(transfer), status, timeout);
  }
  if (transfer->finished) return err(transfer->error);
  lock.unlock();
  abandon(*transfer);
  return err("http: no reply head within the time-out");
}

Response::Response(std::shared_ptr<Transfer> transfer, long status, std::chrono::milliseconds timeout)
    : transfer_(std::move(transfer)), status_(status), timeout_(timeout) {}
Response::Response(Response&&) noexcept = default;

Response::~Response() {
  if (transfer_) abandon(*transfer_);
}

Result<std::string> Response::read_body() {
  if (!transfer_) return err("http: the body was read already");
  const std::shared_ptr<Transfer> transfer = std::move(transfer_);
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  std::unique_lock lock(transfer->mutex);
  transfer->changed.wait_until(lock, deadline, [&] { return transfer->finished; });
  if (!transfer->finished) {
    lock.unlock();
    abandon(*transfer);
    return err("http: the body did not arrive within the time-out");
  }
  if (!transfer->error.empty()) return err(transfer->error);
  return std::move(transfer->reply_body);
}

bool is_valid_header_value(std::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace platform::http

#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test {

// A tiny HTTP server on 127.0.0.1 for tests, on a port of its own, serving each request from a
// thread of its own with `reply`: the whole response text, or nothing to hold the connection open
// without answering (until the server ends).
class LocalHttpServer {
 public:
  using Reply = std::function<std::optional<std::string>(const std::string& request)>;

  explicit LocalHttpServer(Reply reply);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const;
  // The requests received so far (head and body).
  std::vector<std::string> Requests() const;

  // A 200 response with `body`.
  static std::string Ok(const std::string& body, const std::string& type = "application/json");
  // A port on 127.0.0.1 that nothing listens on.
  static int ClosedPort();

 private:
  void Serve();

  Reply reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace test

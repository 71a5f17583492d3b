#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One transfer of HttpClient, filled in on the main thread when it ends.
struct HttpReply {
  bool done = false;
  // Empty on success; otherwise why the transfer failed (transport, HTTP status, size, time).
  std::string error;
  // Empty on success; otherwise the same in a few words for a person ("cannot connect",
  // "timed out", "HTTP status 404").
  std::string reason;
  long status = 0;
  std::string body;
};

// HTTP GET and form POST over libcurl's multi interface, for the running app: its transfers end
// with it (as cancelled), and outside an app a request fails at once. Transfers never block a
// frame: the running app's services phase polls them once a frame without waiting, and a reply is
// handed over in the frame its last bytes arrived. Only http and https addresses (redirects
// included) are fetched; every transfer has a time limit and a size cap, and a status of 400 or
// more counts as a failure. Main thread only.
class HttpClient {
 public:
  struct Limits {
    long timeoutMs = 10000;
    size_t maxBodyBytes = 1 << 20;
  };
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static std::shared_ptr<const HttpReply> Get(const std::string& url, const Limits& limits);
  // A POST of `fields` as an application/x-www-form-urlencoded body.
  static std::shared_ptr<const HttpReply> PostForm(const std::string& url, const Fields& fields,
                                                   const Limits& limits);
  // The form body of `fields`: name=value pairs, percent-encoded, joined by '&'.
  static std::string EncodeForm(const Fields& fields);

  // Moves every transfer on without waiting and completes the finished ones.
  static void Poll();
  // Waits up to `ms` milliseconds for activity of the transfers, then polls (tests and tools;
  // frames never wait).
  static void Wait(int ms);
  static size_t ActiveCount();
  // Ends every transfer as failed ("cancelled").
  static void CancelAll();
};

}  // namespace engine

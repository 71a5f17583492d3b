/*
 * Runs HTTP requests through one curl multi handle per context, without blocking the frame. Get
 * and PostForm go to Transfers, which loads libcurl at its first request, sets up an easy handle
 * and files a Transfer under it, while the caller gets a shared reply to watch. The services hook
 * calls Poll, curl then passes body bytes to WriteBody, and a finished handle goes through Finish,
 * which words the error, to Complete, which releases it and marks the reply done. Cancelling goes
 * straight to Complete.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <map>

#include "engine/app/Context.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/net/CurlLibrary.h"

namespace engine {
namespace {

// The names libcurl 4 goes by; the GnuTLS build has the same interface.
constexpr std::initializer_list<const char*> kCurlNames = {"libcurl.so.4", "libcurl-gnutls.so.4"};

// Stays on the heap until Complete, because curl holds raw pointers to it, its error buffer and
// its form text; moving the unique_ptr into the map leaves those addresses unchanged.
struct Transfer {
  std::shared_ptr<HttpReply> reply;
  size_t maxBodyBytes = 0;
  bool tooLarge = false;
  std::string form;  // the POST body; curl reads it while the transfer runs
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The few words a person is shown for a failed transfer; the error text keeps curl's own.
std::string Reason(CURLcode result) {
  // Oversized replies and HTTP error statuses are worded in Finish and do not reach this switch.
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "host not found";
    case CURLE_COULDNT_CONNECT:
      return "cannot connect";
    case CURLE_OPERATION_TIMEDOUT:
      return "timed out";
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "not an http or https address";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return "secure connection failed";
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return "connection dropped";
    default:
      return "transfer failed";
  }
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The cap is checked before appending, so the body never exceeds it. With a cap of 1048576 and
  // 1040000 bytes stored, a chunk of 16384 would make 1056384 and is refused; a body of exactly
  // 1048576 passes.
  if (transfer->reply->body.size() + bytes > transfer->maxBodyBytes) {
    transfer->tooLarge = true;
    return 0;  // makes curl end the transfer with a write error
  }
  transfer->reply->body.append(data, bytes);
  return bytes;
}

}  // namespace

// The running app's transfers, as a part of its context: polled in its services phase, which
// keeps the app awake while any runs; those still running when the app ends end as cancelled.
class Transfers {
 public:
  explicit Transfers(Context& context) {
    if (App* app = context.app.Get()) {
      // Both hooks capture `this` and are not removed here: App declares its hook list after its
      // context, so the hooks are destroyed before the context is.
      app->AddHook(
          App::Phase::Services, [this] { Poll(); }, [this] { return Count() > 0; });
    }
  }
  ~Transfers() {
    // The easy handles must leave the multi handle before it is cleaned up.
    CancelAll();
    if (multi_ != nullptr)
      curl_->multi_cleanup(multi_);
  }
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  // The running app's; nullptr outside one.
  static Transfers* Running() {
    Context* context = Context::Current();
    return context != nullptr ? &context->Make(context->transfers, *context) : nullptr;
  }
  // Without a running app, a reply that failed at once.
  static std::shared_ptr<const HttpReply> Start(const std::string& url, const std::string* form,
                                                const HttpClient::Limits& limits) {
    if (Transfers* transfers = Running())
      return transfers->Begin(url, form, limits);
    auto reply = std::make_shared<HttpReply>();
    reply->done = true;
    reply->error = "no running app";
    reply->reason = "no HTTP client";
    Log::Error("http: " + reply->error);
    return reply;
  }

  std::shared_ptr<const HttpReply> Begin(const std::string& url, const std::string* form,
                                         const HttpClient::Limits& limits) {
    auto reply = std::make_shared<HttpReply>();
    std::string why;
    // Started comes first because it sets curl_. When easy_init itself fails, `why` is empty and
    // the error gets no suffix.
    CURL* easy = Started(why) ? curl_->easy_init() : nullptr;
    if (easy == nullptr) {
      reply->done = true;
      reply->error = "the HTTP client could not start" + (why.empty() ? "" : ": " + why);
      reply->reason = "no HTTP client";
      Log::Error("http: " + reply->error);
      return reply;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->reply = reply;
    transfer->maxBodyBytes = limits.maxBodyBytes;
    // curl copies the URL, so the caller's string may go away once this returns.
    curl_->easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.timeoutMs);
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Turns a status of 400 or more into CURLE_HTTP_RETURNED_ERROR, which Finish looks for.
    curl_->easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // The option takes a long, which may have only 32 bits, so larger caps are not passed. It lets
    // curl refuse a reply by its announced length before reading the body; WriteBody enforces the
    // cap when no length is announced.
    if (limits.maxBodyBytes < static_cast<size_t>(1) << 31) {
      curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE, static_cast<long>(limits.maxBodyBytes));
    }
    if (form != nullptr) {
      transfer->form = *form;
      // curl does not copy this text, hence the one kept in the transfer. Setting it also makes
      // the request a POST, even when the form is empty.
      curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->form.c_str());
      curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->form.size()));
    }
    curl_->multi_add_handle(multi_, easy);
    transfers_.emplace(easy, std::move(transfer));
    return reply;
  }

  void Poll() {
    // Also guards curl_ and multi_, which are null until the first request.
    if (transfers_.empty())
      return;
    int running = 0;
    curl_->multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
      // The message does not outlive the removal of its handle, so the handle and result are
      // passed on by value.
      if (message->msg == CURLMSG_DONE)
        Finish(message->easy_handle, message->data.result);
    }
  }

  void Wait(int ms) {
    if (transfers_.empty())
      return;
    curl_->multi_poll(multi_, nullptr, 0, ms, nullptr);
    Poll();
  }

  size_t Count() const { return transfers_.size(); }

  void CancelAll() {
    while (!transfers_.empty()) {
      // Complete takes the entry out of the map, so each round starts from begin() again.
      CURL* easy = transfers_.begin()->first;
      Complete(easy, "cancelled", "cancelled");
    }
  }

 private:
  // Loads libcurl and makes the multi handle at the first request; false, with why, when either
  // cannot be had.
  bool Started(std::string& why) {
    if (multi_ != nullptr)
      return true;
    curl_ = CurlLibrary::Load(kCurlNames, why);
    if (curl_ != nullptr)
      multi_ = curl_->multi_init();
    if (curl_ != nullptr && multi_ == nullptr)
      why = "libcurl cannot make a transfer list";
    return multi_ != nullptr;
  }

  void Finish(CURL* easy, CURLcode result) {
    Transfer& transfer = *transfers_.at(easy);
    long status = 0;
    curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.reply->status = status;
    std::string error;
    std::string reason;
    // Tested first, because a refusal by WriteBody arrives as a plain write error, which Reason
    // would word as "transfer failed".
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      error = "reply larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
      reason = "reply too large";
    } else if (result == CURLE_HTTP_RETURNED_ERROR) {
      error = "HTTP status " + std::to_string(status);
      reason = error;
    } else if (result != CURLE_OK) {
      error = curl_->easy_strerror(result);
      if (transfer.errorBuffer[0] != '\0')
        error += std::string(": ") + transfer.errorBuffer;
      reason = Reason(result);
    }
    Complete(easy, error, reason);
  }

  void Complete(CURL* easy, const std::string& error, const std::string& reason) {
    // The extracted node keeps the Transfer alive until this returns, so curl lets go of its
    // pointers before the memory is freed.
    auto node = transfers_.extract(easy);
    curl_->multi_remove_handle(multi_, easy);
    curl_->easy_cleanup(easy);
    HttpReply& reply = *node.mapped()->reply;
    reply.error = error;
    reply.reason = reason;
    // A failed transfer hands over no partial body.
    if (!error.empty())
      reply.body.clear();
    // Set last, so that whoever sees `done` finds the other fields final.
    reply.done = true;
  }

  const CurlLibrary* curl_ = nullptr;
  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

std::shared_ptr<const HttpReply> HttpClient::Get(const std::string& url, const Limits& limits) {
  return Transfers::Start(url, nullptr, limits);
}

std::shared_ptr<const HttpReply> HttpClient::PostForm(const std::string& url, const Fields& fields,
                                                      const Limits& limits) {
  const std::string form = EncodeForm(fields);
  return Transfers::Start(url, &form, limits);
}

void HttpClient::Poll() {
  if (Transfers* transfers = Transfers::Running())
    transfers->Poll();
}

void HttpClient::Wait(int ms) {
  if (Transfers* transfers = Transfers::Running())
    transfers->Wait(ms);
}

size_t HttpClient::ActiveCount() {
  const Transfers* transfers = Transfers::Running();
  return transfers != nullptr ? transfers->Count() : 0;
}

void HttpClient::CancelAll() {
  if (Transfers* transfers = Transfers::Running())
    transfers->CancelAll();
}

}  // namespace engine

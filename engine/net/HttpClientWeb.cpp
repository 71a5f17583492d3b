// HttpClient in the browser: the browser's own fetch (emscripten_fetch), whose callbacks come
// between frames on the main thread. Same limits and failures as the desktop's libcurl transfers.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

#include "engine/app/Context.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/net/HttpClient.h"

namespace engine {
namespace {

// Owned by the map until Complete. The fetch is given a pointer into `form`, so the text must stay
// in place as long as the fetch runs.
struct Transfer {
  std::shared_ptr<HttpReply> reply;
  size_t maxBodyBytes = 0;
  std::string form;  // the POST body; the fetch reads it while it runs
};

}  // namespace

// The running app's fetches, as a part of its context: those still running when it ends end as
// cancelled.
class Transfers {
 public:
  explicit Transfers(Context& context) {
    // There is nothing to run each frame. The hook is added for its busy test, which keeps the
    // loop from waiting for input while a fetch runs, so a frame comes to see the reply.
    if (App* app = context.app.Get())
      app->AddHook(
          App::Phase::Services, [] {}, [this] { return Count() > 0; });
  }
  // The fetches hold `this` as their user data, so they must all be closed before the object goes.
  ~Transfers() { CancelAll(); }
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  static Transfers* Running() {
    Context* context = Context::Current();
    return context != nullptr ? &context->Make(context->transfers, *context) : nullptr;
  }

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
    // rfind with position 0 matches only at the start of the text. The test is case-sensitive and
    // also turns down relative addresses such as "/data.json".
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
      reply->done = true;
      reply->error = "not an http or https address: " + url;
      reply->reason = "not an http or https address";
      return reply;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->reply = reply;
    transfer->maxBodyBytes = limits.maxBodyBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits.timeoutMs);
    // Success and failure share one handler, because Finish tells them apart by the status and
    // size.
    attr.onsuccess = &Done;
    attr.onerror = &Done;
    attr.userData = this;
    // Name and value alternate up to the closing null. Being static, the array outlasts the fetch
    // that points to it.
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                               nullptr};
    if (form != nullptr) {
      std::strcpy(attr.requestMethod, "POST");
      // Copied first, so that the pointer below refers to the transfer's own text and not to the
      // caller's, which ends with PostForm.
      transfer->form = *form;
      attr.requestData = transfer->form.data();
      attr.requestDataSize = transfer->form.size();
      attr.requestHeaders = kFormHeaders;
    } else {
      std::strcpy(attr.requestMethod, "GET");
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    // Nothing has been filed in the map yet, so the transfer is simply dropped and the caller's
    // reply is completed here.
    if (fetch == nullptr) {
      reply->done = true;
      reply->error = "the browser refused the request";
      reply->reason = "transfer failed";
      return reply;
    }
    transfers_.emplace(fetch, std::move(transfer));
    return reply;
  }

  size_t Count() const { return transfers_.size(); }

  void CancelAll() {
    while (!transfers_.empty()) {
      // Complete removes this entry, so the loop ends once the map is empty.
      emscripten_fetch_t* fetch = transfers_.begin()->first;
      Complete(fetch, "cancelled", "cancelled");
    }
  }

 private:
  // The fetch API takes a plain function, so the object is found again through the user data set
  // in Begin.
  static void Done(emscripten_fetch_t* fetch) {
    static_cast<Transfers*>(fetch->userData)->Finish(fetch);
  }

  void Finish(emscripten_fetch_t* fetch) {
    const auto found = transfers_.find(fetch);
    // Complete takes the entry out before closing the fetch, and closing a running fetch calls its
    // error handler. That nested call ends here, so a cancelled reply is completed once.
    if (found == transfers_.end())
      return;
    Transfer& transfer = *found->second;
    transfer.reply->status = fetch->status;
    std::string error;
    std::string reason;
    if (fetch->status == 0) {
      // The browser tells no more than this (a time-out, a refused or cross-origin request).
      error = "the browser could not fetch " + std::string(fetch->url);
      // State 4 means the request ran to its end without a response; one that stopped earlier is
      // reported as timed out.
      reason = fetch->readyState == 4 ? "cannot connect" : "timed out";
    } else if (fetch->status >= 400) {
      error = "HTTP status " + std::to_string(fetch->status);
      // Both texts are the same here, for example "HTTP status 404".
      reason = error;
    } else if (fetch->numBytes > transfer.maxBodyBytes) {
      // The size is tested after the browser has loaded the whole reply, so the cap limits what is
      // handed over, not what is downloaded. With a cap of 1048576, a reply of 1048577 bytes fails
      // and one of 1048576 passes.
      error = "reply larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
      reason = "reply too large";
    } else {
      // Copied now, because Complete closes the fetch, which frees its data.
      transfer.reply->body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    Complete(fetch, error, reason);
  }

  void Complete(emscripten_fetch_t* fetch, const std::string& error, const std::string& reason) {
    // Must come before the close, for the nested call described in Finish. The node also keeps the
    // form text alive until the fetch has let go of it.
    auto node = transfers_.extract(fetch);
    emscripten_fetch_close(fetch);
    HttpReply& reply = *node.mapped()->reply;
    reply.error = error;
    reply.reason = reason;
    if (!error.empty())
      reply.body.clear();
    // The last field written, so a reply marked done is complete.
    reply.done = true;
  }

  std::map<emscripten_fetch_t*, std::unique_ptr<Transfer>> transfers_;
};

std::shared_ptr<const HttpReply> HttpClient::Get(const std::string& url, const Limits& limits) {
  return Transfers::Start(url, nullptr, limits);
}

std::shared_ptr<const HttpReply> HttpClient::PostForm(const std::string& url, const Fields& fields,
                                                      const Limits& limits) {
  const std::string form = EncodeForm(fields);
  return Transfers::Start(url, &form, limits);
}

// The browser moves transfers on by itself and calls back between frames.
void HttpClient::Poll() {}

// Returns at once: callbacks need the main thread to go back to the browser, so waiting here could
// not bring a reply.
void HttpClient::Wait(int) {}

size_t HttpClient::ActiveCount() {
  const Transfers* transfers = Transfers::Running();
  return transfers != nullptr ? transfers->Count() : 0;
}

void HttpClient::CancelAll() {
  if (Transfers* transfers = Transfers::Running())
    transfers->CancelAll();
}

}  // namespace engine

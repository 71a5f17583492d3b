/*
 * Sends requests to a small local server and checks how replies, failures, timeouts and
 * cancellation reach the caller. Get and PostForm return at once with a shared reply that is not
 * done yet; RunUntilDone then steps the app until a frame completes it, and the test reads error,
 * reason and body. The last test loads libcurl by name without any server.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/App.h"
#include "engine/net/CurlLibrary.h"
#include "support/LocalHttpServer.h"

namespace {

using test::LocalHttpServer;

// Frames of the app until the reply is in, waiting on the sockets between frames (bounded).
void RunUntilDone(engine::App& app, const engine::HttpReply& reply) {
  // The limit of 400 passes turns a reply that never comes into a failed assertion in the caller
  // instead of a hang.
  for (int i = 0; i < 400 && !reply.done; ++i) {
    engine::HttpClient::Wait(25);
    app.Step(0.016);
  }
}

class HttpClientTest : public testing::Test {
 protected:
  // The body of a destructor runs before the members are destroyed, so open transfers are
  // cancelled while app_ still exists.
  ~HttpClientTest() override { engine::HttpClient::CancelAll(); }

  engine::App app_;
  engine::HttpClient::Limits limits_;
};

TEST_F(HttpClientTest, RepliesAndFailuresArriveInAFrameOfTheApp) {
  LocalHttpServer server([](const std::string& request) -> std::optional<std::string> {
    if (request.find("GET /missing") == 0)
      return std::string(
          "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    if (request.find("GET /big") == 0)
      return LocalHttpServer::Ok(std::string(5000, 'x'), "text/plain");
    return LocalHttpServer::Ok(R"({"data": {"t": "17"}})");
  });
  // The JSON reply fits easily; the 5000 bytes of /big do not, and its body is expected empty
  // instead of cut off at the limit.
  limits_.maxBodyBytes = 1000;
  struct Case {
    std::string url;
    std::string error;  // a fragment; empty for success
    std::string reason;
  } cases[] = {
      {server.Url("/time"), "", ""},
      {server.Url("/missing"), "HTTP status 404", "HTTP status 404"},
      {server.Url("/big"), "reply larger than 1000 bytes", "reply too large"},
      {"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", "connect",
       "cannot connect"},
      {"file:///etc/hostname", "Unsupported protocol", "not an http or https address"},
      {"", "URL", "not an http or https address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto reply = engine::HttpClient::Get(c.url, limits_);
    // Holds for the malformed addresses as well: even their failure is delivered in a later frame.
    EXPECT_FALSE(reply->done) << "nothing completes inside the call";
    RunUntilDone(app_, *reply);
    ASSERT_TRUE(reply->done);
    if (c.error.empty()) {
      EXPECT_EQ(reply->error, "");
      EXPECT_EQ(reply->body, R"({"data": {"t": "17"}})");
    } else {
      EXPECT_NE(reply->error.find(c.error), std::string::npos) << reply->error;
      EXPECT_EQ(reply->body, "");
    }
    EXPECT_EQ(reply->reason, c.reason);
  }
  EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut) {
  LocalHttpServer server([](const std::string&) { return std::optional<std::string>(); });
  // With an empty optional the server sends no reply, so only this limit of 200 ms can end the
  // transfer.
  limits_.timeoutMs = 200;
  const auto reply = engine::HttpClient::Get(server.Url(), limits_);
  RunUntilDone(app_, *reply);
  ASSERT_TRUE(reply->done);
  EXPECT_NE(reply->error.find("Timeout"), std::string::npos) << reply->error;
  EXPECT_EQ(reply->reason, "timed out");
}

TEST_F(HttpClientTest, TransfersEndWithTheirAppAndNeedOne) {
  LocalHttpServer server([](const std::string&) { return std::optional<std::string>(); });
  std::shared_ptr<const engine::HttpReply> reply;
  {
    engine::App inner;
    // The inner app is current here, so the transfer is its own; when it ends, the reply is
    // completed as cancelled and stays readable through the shared pointer.
    reply = engine::HttpClient::Get(server.Url(), limits_);
    inner.Step(0.016);
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 1u);
  }
  EXPECT_TRUE(reply->done);
  EXPECT_EQ(reply->reason, "cancelled");
  EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u) << "the outer app has none of the inner's";
}

TEST_F(HttpClientTest, FormPostsSendPercentEncodedFields) {
  LocalHttpServer server(
      [](const std::string&) { return LocalHttpServer::Ok("ok", "text/plain"); });
  const auto reply =
      engine::HttpClient::PostForm(server.Url("/post"), {{"", R"({"a":"b c&"})"}}, limits_);
  RunUntilDone(app_, *reply);
  ASSERT_EQ(reply->error, "");
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& request = requests[0];
  EXPECT_EQ(request.find("POST /post"), 0u);
  EXPECT_NE(request.find("application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_NE(request.find("\r\n\r\n=%7B%22a%22%3A%22b%20c%26%22%7D"), std::string::npos) << request;
  // Letters, digits and - . _ ~ stay as they are; é becomes its two UTF-8 bytes C3 A9, a space %20
  // and a plus %2B. An empty field still leaves its equals sign.
  EXPECT_EQ(engine::HttpClient::EncodeForm({{"k-._~Z9", "é/ +"}, {"", ""}}),
            "k-._~Z9=%C3%A9%2F%20%2B&=");
}

TEST(CurlLibraryTest, AMissingLibraryIsNamedInTheErrorAndTheNextNameTried) {
  std::string error;
  EXPECT_EQ(engine::CurlLibrary::Load({"libquorvix-no-such-curl.so.4"}, error), nullptr);
  EXPECT_NE(error.find("libquorvix-no-such-curl.so.4"), std::string::npos) << error;
  const engine::CurlLibrary* curl =
      engine::CurlLibrary::Load({"libquorvix-no-such-curl.so.4", "libcurl.so.4"}, error);
  ASSERT_NE(curl, nullptr) << error;
  // Calling through the table shows that the symbol was really resolved.
  EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
}

}  // namespace

/*
 * Checks the HTTP client and the start of the analytics SDK against a server in the test process
 * and an SDK that records its calls. A request test sends, then runs frames until the callback
 * sets a flag; the reply arrives during those frames, so the flag and the copied arguments live in
 * the test body. The client is one shared instance that takes one request at a time and carries
 * its last value from reply to reply.
 */
#include "net/NetWorkHttp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ManagerFixture.h"
#include "data/EncryptUtil.h"
#include "engine/log/Log.h"
#include "net/AnalyticsBootstrap.h"
#include "support/LocalHttpServer.h"
#include "util/device/DeviceUtil.h"

namespace {

using engine::LogLevel;
using test::LocalHttpServer;

class NetWorkHttpTest : public test::ManagerFixture {
 protected:
  // Runs before the base fixture is torn down. A test that stops at a failed ASSERT can leave a
  // request open, and it must not live on into the next test.
  ~NetWorkHttpTest() override { engine::HttpClient::CancelAll(); }

  // Frames until the callback has run, waiting on the sockets between frames (bounded).
  void RunUntil(const bool& done) {
    // done refers to the flag that the callback sets, so the loop sees the change. If no reply
    // comes, the loop ends after 400 rounds with done still false, and the caller's ASSERT reports
    // it.
    for (int i = 0; i < 400 && !done; ++i) {
      engine::HttpClient::Wait(25);
      app.Step(0.016);
    }
  }
  NetWorkHttp& http = NetWorkHttp::Instance();
};

TEST_F(NetWorkHttpTest, RepliesFailuresAndNullReachTheCallbackWithTheSharedArguments) {
  LocalHttpServer server([](const std::string& request) -> std::optional<std::string> {
    // Position 0 ties the match to the start of the request line, and the space after the path
    // rules out longer paths. The body " null" is asked for as /space, because a space would end
    // the path.
    for (const char* body : {"null", "Null", " null"}) {
      if (request.find(std::string("GET /") + (body[0] == ' ' ? "space" : body) + " ") == 0)
        return LocalHttpServer::Ok(body, "text/plain");
    }
    if (request.find("GET /gone") == 0)
      return std::string("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return LocalHttpServer::Ok("hello", "text/plain");
  });
  struct Case {
    std::string path;
    bool hasError;
    std::string errorMsg;  // a fragment
    std::string value;     // Value after the reply: kept from the last success on a failure
  } cases[] = {
      {"/hello", false, "", "hello"},
      {"/gone", true, "HTTP status 500", "hello"},
      {"/null", true, NetWorkHttp::kNoData, "hello"},
      {"/Null", false, "", "Null"},
      {"/space", false, "", " null"},
  };
  // The order of the cases matters: /hello sets the value that /gone and /null must still show,
  // and /Null then replaces it. The exact text null means no data, while a capital or a leading
  // space makes it an ordinary reply.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::LogCapture log;
    bool done = false;
    NetWorkHttp::CallBackArgs seen;
    http.SendData(server.Url(c.path), [&](const NetWorkHttp::CallBackArgs& args) {
      EXPECT_FALSE(http.IsBusy()) << "not busy once the callback runs";
      seen = args;
      done = true;
    });
    EXPECT_TRUE(http.IsBusy());
    RunUntil(done);
    ASSERT_TRUE(done);
    EXPECT_EQ(seen.HasError, c.hasError);
    // An empty fragment is found at position 0 of any text, so the success rows ask nothing of the
    // message.
    EXPECT_NE(seen.ErrorMsg.find(c.errorMsg), std::string::npos) << seen.ErrorMsg;
    EXPECT_EQ(seen.Value, c.value);
    // Compares two booleans: this line must be logged for /gone and be absent for the other paths,
    // even for /null, which fails as well.
    EXPECT_EQ(log.Contains(LogLevel::Error, "data.error=HTTP status 500"), c.path == "/gone");
  }
}

TEST_F(NetWorkHttpTest, OneRequestAtATimeAndAClosedPortFailsWithoutAHang) {
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/";
  bool firstDone = false;
  NetWorkHttp::CallBackArgs first;
  http.SendData(closed, [&](const NetWorkHttp::CallBackArgs& args) {
    first = args;
    firstDone = true;
  });
  engine::LogCapture log;
  int second = 0;
  NetWorkHttp::CallBackArgs refused;
  http.SendData(closed, [&](const NetWorkHttp::CallBackArgs& args) {
    refused = args;
    ++second;
  });
  // No frame has run since the second call, so the refusal has to come from inside SendData.
  EXPECT_EQ(second, 1) << "refused at once";
  EXPECT_TRUE(refused.HasError);
  EXPECT_EQ(refused.ErrorMsg, NetWorkHttp::kBusy);
  EXPECT_TRUE(http.IsBusy()) << "the first request goes on";
  RunUntil(firstDone);
  ASSERT_TRUE(firstDone);
  EXPECT_TRUE(first.HasError);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "data.error="));
  EXPECT_EQ(second, 1) << "the first reply goes to the first callback only";
}

TEST_F(NetWorkHttpTest, APostIsStampedWithDeviceTimeAndDigest) {
  const nlohmann::json stamped = NetWorkHttp::Stamp({{"score", 7}, {"t", "old"}}, 1700000000);
  const std::string device = DeviceUtil::DeviceIdentifier();
  EXPECT_EQ(stamped["score"], 7);
  EXPECT_EQ(stamped["t"], 1700000000) << "a number, replacing the caller's";
  EXPECT_EQ(stamped["deviceIdentifier"], device);
  EXPECT_EQ(stamped["deviceModel"], DeviceUtil::DeviceModel());
  // The digest covers the stamped time, a colon and the device identifier, not the score. An MD5
  // written in hex has 32 characters.
  EXPECT_EQ(stamped["sign"], EncryptUtil::Md5("1700000000:" + device).value());
  EXPECT_EQ(stamped["sign"].get<std::string>().size(), 32u);

  LocalHttpServer server(
      [](const std::string&) { return LocalHttpServer::Ok("ok", "text/plain"); });
  // The post with the map goes first and is finished before the next, so requests[0] holds the
  // JSON and requests[1] the empty field.
  for (const bool withMap : {true, false}) {
    SCOPED_TRACE(withMap);
    bool done = false;
    http.SendData(
        server.Url("/post"), [&](const NetWorkHttp::CallBackArgs&) { done = true; }, true,
        withMap ? std::optional<nlohmann::json>(nlohmann::json{{"score", 7}}) : std::nullopt);
    RunUntil(done);
    ASSERT_TRUE(done);
  }
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The body starts after the blank line, four characters past the find position. %7B is an
  // encoded brace and %22 an encoded quote.
  const std::string body = requests[0].substr(requests[0].find("\r\n\r\n") + 4);
  ASSERT_EQ(body.substr(0, 4), "=%7B") << "one unnamed field holding the JSON";
  EXPECT_NE(body.find("%22sign%22"), std::string::npos);
  EXPECT_EQ(requests[1].substr(requests[1].find("\r\n\r\n") + 4), "=") << "no map: an empty field";
}

// Records the SDK calls.
class RecordingSdk : public AttributionSdk {
 public:
  // The vector belongs to the test, so the calls can still be read after the object has been moved
  // into AnalyticsBootstrap.
  explicit RecordingSdk(std::vector<std::string>& calls) : calls_(calls) {}
  void SetDevKey(const std::string& key) override { calls_.push_back("key " + key); }
  void SetAppId(const std::string& id) override { calls_.push_back("app " + id); }
  void InitSdk(const std::string& key, const std::string& receiver) override {
    calls_.push_back("init " + key + " " + receiver);
  }

 private:
  std::vector<std::string>& calls_;
};

TEST_F(NetWorkHttpTest, TheAnalyticsBridgeStartsTheSdkOncePerGameFromTheSettings) {
  std::vector<std::string> calls;
  AnalyticsBootstrap::SetSdk(std::make_unique<RecordingSdk>(calls));
  app.GetWorld().CreateRoot("Tracker")->AddComponent<AnalyticsBootstrap>();
  // The second component starts in the same game and must add no calls; the receiver stays the
  // first object's name, Tracker.
  app.GetWorld().CreateRoot("Again")->AddComponent<AnalyticsBootstrap>();
  Frames(2, 0.016);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"key QuorvixDesktopDevKey00", "app com.zu.android.quorvix",
                                      "init QuorvixDesktopDevKey00 Tracker"}));

  // The desktop stand-in names the application, never the key.
  engine::LogCapture log;
  LogAttributionSdk desktop;
  desktop.SetDevKey("QuorvixDesktopDevKey00");
  desktop.SetAppId("com.zu.android.quorvix");
  desktop.InitSdk("QuorvixDesktopDevKey00", "Tracker");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("com.zu.android.quorvix"), std::string::npos);
  EXPECT_EQ(log.Lines()[0].text.find("QuorvixDesktopDevKey00"), std::string::npos);
}

}  // namespace

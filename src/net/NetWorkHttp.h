#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BehaviourSingleton.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"

// Sends one HTTP request at a time and hands the reply text, or the failure, to a callback in a
// later frame. A GET asks for the address unchanged; a POST sends a JSON object stamped with the
// device's identity, the time and a digest of both, as the one unnamed field of a form. The
// transfer never blocks a frame; it has the time limit and size cap of the settings
// "http_timeout_ms" and "http_max_reply_bytes".
class NetWorkHttp : public BehaviourSingleton<NetWorkHttp> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<NetWorkHttp> Game::*kInGame = &Game::http;

  // Shared by every reply: a failure leaves Value as the last success left it, a success leaves
  // ErrorMsg as it was.
  struct CallBackArgs {
    bool HasError = false;
    std::string ErrorMsg;
    std::string Value;
    // With HasError, the failure in a few words for a person ("cannot connect", "timed out").
    std::string Reason;
  };
  using CallBack = std::function<void(const CallBackArgs&)>;

  static constexpr const char* kNoData = "未请求到数据";
  static constexpr const char* kBusy = "a request is already in flight";

  bool IsBusy() const { return m_IsBusy; }
  void Init() override;

  // A request while another is in flight is refused: its callback hears kBusy at once and the
  // request in flight goes on untouched.
  void SendData(const std::string& url, CallBack callBack, bool isPost = false,
                std::optional<nlohmann::json> dic = std::nullopt);
  void GetUrl(const std::string& url);
  void PostUrl(const std::string& url, const std::string& json);

  // `dic` with "deviceIdentifier", "deviceModel", "sign" (MD5 of "t:deviceIdentifier") and "t".
  static nlohmann::json Stamp(nlohmann::json dic, int64_t t);
  static engine::HttpClient::Limits Limits();

 private:
  engine::Routine Request(std::shared_ptr<const engine::HttpReply> data);

  CallBack m_CallBack;
  std::unique_ptr<CallBackArgs> m_CallBackArgs;
  bool m_IsBusy = false;
};

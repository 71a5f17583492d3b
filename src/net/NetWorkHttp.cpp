/*
 * Runs one HTTP exchange at a time as a routine. SendData takes the busy flag and the callback,
 * then GetUrl or PostUrl starts the transfer and passes its shared reply to Request. Request waits
 * until the reply is done, frees the flag and reports through the one CallBackArgs object. Init
 * must have created that object before a reply with a callback arrives.
 */
#include "net/NetWorkHttp.h"

#include <charconv>
#include <utility>

#include "data/EncryptUtil.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "util/device/DeviceUtil.h"
#include "util/device/TimeUtils.h"

namespace {

// A positive whole number from a setting, else `fallback`.
template <class T>
T SettingNumber(std::string_view key, T fallback) {
  const std::optional<std::string> text = engine::Settings::Get(key);
  T value = 0;
  if (text) {
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be the number: "5000" passes, while "5000ms", "0" and a number too large
    // for T give the fallback and an error line.
    if (ec == std::errc() && end == text->data() + text->size() && value > 0)
      return value;
    engine::Log::Error("NetWorkHttp: setting " + std::string(key) + " is not a positive number");
  }
  return fallback;
}

}  // namespace

void NetWorkHttp::Init() {
  m_CallBackArgs = std::make_unique<CallBackArgs>();
}

engine::HttpClient::Limits NetWorkHttp::Limits() {
  engine::HttpClient::Limits limits;
  limits.timeoutMs = SettingNumber<long>("http_timeout_ms", limits.timeoutMs);
  limits.maxBodyBytes = SettingNumber<size_t>("http_max_reply_bytes", limits.maxBodyBytes);
  return limits;
}

void NetWorkHttp::SendData(const std::string& url, CallBack callBack, bool isPost,
                           std::optional<nlohmann::json> dic) {
  if (m_IsBusy) {
    engine::Log::Error(std::string("NetWorkHttp: ") + kBusy + "; " + url + " not sent");
    // The refusal builds its own arguments, so the shared ones keep the last reply.
    if (callBack)
      callBack(CallBackArgs{true, kBusy, {}, "busy"});
    return;
  }
  m_IsBusy = true;
  m_CallBack = std::move(callBack);
  if (!isPost) {
    GetUrl(url);
    return;
  }
  // Without dic the form field is empty and carries no stamp.
  const std::string json = dic ? Stamp(std::move(*dic), TimeUtils::GetTimeStamp()).dump() : "";
  PostUrl(url, json);
}

nlohmann::json NetWorkHttp::Stamp(nlohmann::json dic, int64_t t) {
  const std::string device = DeviceUtil::DeviceIdentifier();
  dic["deviceIdentifier"] = device;
  dic["deviceModel"] = DeviceUtil::DeviceModel();
  // With t = 1700000000 and device "abc" the digest is taken over "1700000000:abc".
  dic["sign"] = EncryptUtil::Md5(std::to_string(t) + ":" + device).value_or("");
  dic["t"] = t;
  return dic;
}

void NetWorkHttp::GetUrl(const std::string& url) {
  engine::StartRoutine(*this, Request(engine::HttpClient::Get(url, Limits())));
}

void NetWorkHttp::PostUrl(const std::string& url, const std::string& json) {
  engine::StartRoutine(*this, Request(engine::HttpClient::PostForm(url, {{"", json}}, Limits())));
}

engine::Routine NetWorkHttp::Request(std::shared_ptr<const engine::HttpReply> data) {
  // The condition captures a plain pointer (`data` keeps the reply alive): an owning capture in
  // this co_await temporary was released twice under GCC 12, as the sanitizer build showed.
  const engine::HttpReply* reply = data.get();
  co_await engine::WaitUntil([reply] { return reply->done; });
  // The flag is cleared and the callback moved out before it runs, so it can call SendData itself
  // without being refused or having the new callback overwritten.
  m_IsBusy = false;
  CallBack callBack = std::exchange(m_CallBack, {});
  if (!data->error.empty()) {
    engine::Log::Error("data.error=" + data->error);
    if (callBack) {
      m_CallBackArgs->HasError = true;
      m_CallBackArgs->ErrorMsg = data->error;
      m_CallBackArgs->Reason = data->reason;
    }
  } else if (data->body == "null") {
    // A body that is exactly the JSON text null counts as a failure; an empty body is a success.
    if (callBack) {
      m_CallBackArgs->HasError = true;
      m_CallBackArgs->ErrorMsg = kNoData;
      m_CallBackArgs->Reason = "no data";
    }
  } else if (callBack) {
    m_CallBackArgs->HasError = false;
    m_CallBackArgs->Value = data->body;
  }
  if (callBack)
    callBack(*m_CallBackArgs);
}

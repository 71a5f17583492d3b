/*
 * Drives a page of buttons that try out sound, effects, the network time, windows, scenes and the
 * node pool. OnCreate ties each button to one method, and those methods report through text
 * labels. Work that finishes later (the time reply, the window's answers, the pool's return) holds
 * a handle to this component and checks it first, since the component may be gone by then. The
 * pool line is recomputed each frame but written only when its text changes.
 */
#include "screens/DevEntry.h"

#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/DelayMgr.h"
#include "engine/audio/AudioDevice.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "engine/template/ComponentRegistry.h"
#include "net/NetWorkHttp.h"
#include "res/PoolMgr.h"
#include "res/SoundMgr.h"
#include "screens/ConfirmPanel.h"
#include "ui/EffectMgr.h"
#include "ui/SceneMgr.h"
#include "ui/UIMgr.h"

namespace {

constexpr const char* kPoolTag = "DevEntryPool";

// Playing opens the sound device anyway; asking first tells whether anything will be heard.
bool Audible() {
  return engine::AudioDevice::Open();
}

}  // namespace

void DevEntry::OnCreate() {
  Bind("Btn_Sound", &DevEntry::PlaySound);
  Bind("Btn_Music", &DevEntry::ToggleMusic);
  Bind("Btn_Snow", &DevEntry::PlaySnow);
  Bind("Btn_Smoke", &DevEntry::PlaySmoke);
  Bind("Btn_NetTime", &DevEntry::FetchTime);
  Bind("Btn_Slots", &DevEntry::OpenSlots);
  Bind("Btn_Confirm", &DevEntry::OpenConfirm);
  Bind("Btn_GM", &DevEntry::OpenGM);
  Bind("Btn_Scene", &DevEntry::ChangeScene);
  Bind("Btn_Pool", &DevEntry::TakePooled);
  Bind("Btn_Widgets", &DevEntry::OpenWidgets);
  // Fills the pool line at once instead of waiting for the first Update.
  RefreshPool();
}

void DevEntry::Update() {
  RefreshPool();
}

void DevEntry::Bind(const char* name, void (DevEntry::*action)()) {
  // A missing parent, child or Button component all end in the same logged error, and the other
  // buttons are still bound.
  engine::Node* node = buttons.Get() != nullptr ? buttons.Get()->Find(name) : nullptr;
  engine::Button* button = node != nullptr ? node->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr) {
    engine::Log::Error(std::string("DevEntry: no button ") + name);
    return;
  }
  button->onClick.Add([this, action] { (this->*action)(); });
}

void DevEntry::PlaySound() {
  SoundMgr::Instance().PlayEffect("dropgold");
  // The request is made either way; the device test only chooses the status text.
  SetStatus(Audible() ? "音效 dropgold" : std::string("音效 dropgold: ") + kNoDevice);
}

void DevEntry::ToggleMusic() {
  // The flag records what was asked for, not what is heard: without a sound device it still turns
  // on, and the next press stops the music.
  musicOn_ = !musicOn_;
  if (musicOn_) {
    SoundMgr::Instance().PlayBg("bgm");
  } else {
    SoundMgr::Instance().StopBg();
  }
  if (engine::Label* label = musicText.Get())
    label->SetText(musicOn_ ? "停止音乐 Music off" : "背景音乐 Music");
  if (!musicOn_) {
    SetStatus("背景音乐 已停止 Music stopped");
  } else {
    SetStatus(Audible() ? "背景音乐 播放中 Music playing" : std::string("背景音乐: ") + kNoDevice);
  }
}

void DevEntry::PlaySnow() {
  EffectMgr::Instance().PlayEffect("SkillSnowEffect", effectStage.Get(), 3000);
  SetStatus("粒子特效 SkillSnowEffect");
}

void DevEntry::PlaySmoke() {
  // PlayAnimEff takes the stage by reference, so a missing one has to be caught here.
  if (engine::Node* stage = effectStage.Get())
    EffectMgr::Instance().PlayAnimEff("ShotBigSmokeAnimation", *stage);
  SetStatus("动画特效 ShotBigSmokeAnimation");
}

void DevEntry::FetchTime() {
  NetWorkHttp& http = NetWorkHttp::Instance();
  // The HTTP object is shared, so a request in progress from elsewhere also makes this press do
  // nothing.
  if (http.IsBusy())
    return;
  engine::Label* label = netTimeText.Get();
  // No address is the shipped state, not a failure: nothing is sent, nothing is logged.
  const std::string url = engine::Settings::Require("time_url");
  if (url.empty()) {
    if (label != nullptr)
      label->SetText(kNoTimeAddress);
    SetStatus("time_url / QUORVIX_TIME_URL");
    return;
  }
  if (label != nullptr)
    label->SetText("请求中… Fetching…");
  // The reply may come after the scene has changed; the handle then yields nullptr and the reply
  // is ignored.
  engine::Handle<DevEntry> self(this);
  http.SendData(url, [self](const NetWorkHttp::CallBackArgs& args) {
    DevEntry* entry = self.Get();
    if (entry == nullptr)
      return;
    // Starts as the transport's reason; ReadTimeStamp overwrites it when the reply arrived but
    // could not be used, so the label shows whichever failure happened.
    std::string why = args.Reason;
    const std::optional<int64_t> stamp =
        args.HasError ? std::nullopt : ReadTimeStamp(args.Value, why);
    // Looked up again instead of capturing the earlier pointer, which may not outlive the request.
    engine::Label* shown = entry->netTimeText.Get();
    if (!stamp) {
      if (shown != nullptr)
        shown->SetText("网络时间 失败 Failed: " + why);
      return;
    }
    const std::string text = std::to_string(*stamp);
    engine::Log::Info("当前网络时间戳 == " + text);
    if (shown != nullptr)
      shown->SetText("网络时间 " + text);
  });
}

// Reads data.t from the reply as a whole number, given either as a JSON number or as a string of
// digits. On failure it returns nullopt and puts the reason in `why`; on success `why` is left
// alone.
std::optional<int64_t> DevEntry::ReadTimeStamp(const std::string& reply, std::string& why) {
  std::string problem;
  const std::optional<nlohmann::json> parsed =
      engine::ParseJsonWithin(reply, engine::kInputJsonLimits, problem);
  if (!parsed) {
    why = "the reply is not JSON (" + problem + ")";
    return std::nullopt;
  }
  const nlohmann::json& doc = *parsed;
  // doc.end() stands for "not found" at both levels, so a reply that is not an object never
  // reaches find.
  const auto data = doc.is_object() ? doc.find("data") : doc.end();
  const auto t = data != doc.end() && data->is_object() ? data->find("t") : doc.end();
  // The order matters: t belongs to data's own iterators only once data is known to be an object.
  // {"data":5} stops at the second test and {"data":{}} at the third, and iterators of different
  // JSON values are never compared.
  if (data == doc.end() || !data->is_object() || t == data->end()) {
    why = "the reply has no data.t";
    return std::nullopt;
  }
  // Unsigned beyond int64_t would read as a negative time.
  if (t->is_number_unsigned() && t->get<uint64_t>() > uint64_t{INT64_MAX}) {
    // For example 9223372036854775808, one more than int64_t holds, is refused here.
    why = "data.t is " + t->dump() + ", beyond any time";
    return std::nullopt;
  }
  // Also true for unsigned values, which are known to fit by now. A number such as 1.5 is a float
  // and falls through to the last error.
  if (t->is_number_integer())
    return t->get<int64_t>();
  if (t->is_string()) {
    const std::string& text = t->get_ref<const std::string&>();
    int64_t value = 0;
    // from_chars skips no spaces and stops at the first character that does not fit, so the end is
    // checked as well: "12ab" parses 12 but leaves "ab" and is refused, as are " 12" and an
    // overflowing number. "-5" is accepted.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size())
      return value;
  }
  why = "data.t is not a whole number";
  return std::nullopt;
}

void DevEntry::OpenSlots() {
  UIMgr::Instance().Open(UIType::SlotsPanel);
}

void DevEntry::OpenConfirm() {
  // The window can be answered after this component is gone; the answer is then still logged, but
  // no status is set.
  engine::Handle<DevEntry> self(this);
  ConfirmData data;
  data.title = "确认 Confirm";
  data.detail = "要领取今天的奖励吗？\nClaim today's reward?";
  data.sureAction = [self] {
    engine::Log::Info("DevEntry: confirmed");
    if (DevEntry* entry = self.Get())
      entry->SetStatus("已确认 Confirmed");
  };
  data.cancelAction = [self] {
    engine::Log::Info("DevEntry: cancelled");
    if (DevEntry* entry = self.Get())
      entry->SetStatus("已取消 Cancelled");
  };
  UIMgr::Instance().Open(UIType::ConfirmPanel, data);
}

void DevEntry::OpenGM() {
  UIMgr::Instance().Open(UIType::GMPanel);
}

void DevEntry::ChangeScene() {
  SetStatus("切换场景 → Start");
  // The callback captures nothing, so it does not depend on this component outliving the scene
  // change.
  SceneMgr::Instance().LoadScene("Start",
                                 [] { engine::Log::Info("DevEntry: scene Start loaded"); });
}

void DevEntry::OpenWidgets() {
  SetStatus("切换场景 → Widgets");
  SceneMgr::Instance().LoadScene("Widgets",
                                 [] { engine::Log::Info("DevEntry: scene Widgets loaded"); });
}

void DevEntry::TakePooled() {
  engine::Node* row = poolRow.Get();
  // One batch at a time: presses are ignored until the delayed call has emptied taken_.
  if (row == nullptr || !taken_.empty())
    return;
  for (int i = 0; i < kPoolTake; ++i) {
    engine::Node* node = PoolMgr::Instance().Spawn(kPoolTemplate, *row, true);
    if (node == nullptr)
      return;
    // Spaced 56 apart with the second at the centre: i = 0, 1, 2 give x = -56, 0, 56.
    node->SetAnchoredPosition({static_cast<float>(i - 1) * 56.0f, 0.0f});
    taken_.emplace_back(node);
  }
  ++pendingCalls_;
  engine::Handle<DevEntry> self(this);
  DelayMgr::Instance().DelayCallFunc(
      kPoolReturnSeconds,
      [self] {
        DevEntry* entry = self.Get();
        if (entry == nullptr)
          return;
        // Balances the increment made when the call was scheduled, so the line shows the calls
        // still waiting.
        --entry->pendingCalls_;
        for (const auto& taken : entry->taken_) {
          // A taken node may have been destroyed meanwhile; its handle is then empty and it is not
          // returned.
          if (engine::Node* node = taken.Get())
            PoolMgr::Instance().UnSpawn(*node);
        }
        entry->taken_.clear();
        // Now, in the frame that returns them: no later frame may come to show it.
        entry->RefreshPool();
      },
      kPoolTag);
  RefreshPool();
}

void DevEntry::RefreshPool() {
  // Uses Existing and accepts nullptr, so before there is a pool or a sub-pool for this template
  // the idle count reads 0.
  const SubPool* pool =
      PoolMgr::Existing() != nullptr ? PoolMgr::Existing()->GetSubPool(kPoolTemplate) : nullptr;
  const std::string text = "取出 out " + std::to_string(taken_.size()) + "   闲置 idle " +
                           std::to_string(pool != nullptr ? pool->IdleCount() : 0) +
                           "   延时调用 delayed " + std::to_string(pendingCalls_);
  // Update comes here each frame; comparing with the last text keeps the label from being set
  // again without a change.
  if (text == poolShown_)
    return;
  poolShown_ = text;
  if (engine::Label* label = poolText.Get())
    label->SetText(text);
}

void DevEntry::SetStatus(const std::string& text) {
  if (engine::Label* label = statusText.Get())
    label->SetText(text);
}

void DevEntry::Register(engine::ComponentRegistry& registry) {
  registry.Register<DevEntry>("DevEntry")
      .Field("buttons", &DevEntry::buttons)
      .Field("netTimeText", &DevEntry::netTimeText)
      .Field("poolText", &DevEntry::poolText)
      .Field("statusText", &DevEntry::statusText)
      .Field("musicText", &DevEntry::musicText)
      .Field("effectStage", &DevEntry::effectStage)
      .Field("poolRow", &DevEntry::poolRow);
}

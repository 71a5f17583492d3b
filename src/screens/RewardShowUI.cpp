/*
 * Runs reward animations as a chain of callbacks: showFlyReward starts the rising amount, its
 * completion calls ShowIcon, a delayed call leads to Fly, and the end of the path leads to Arrive.
 * showFlyIcon enters the same chain at ShowIcon. The callbacks keep copies of the reward's data
 * and hold nodes through handles, because a node may be gone by the next stage. The stages share a
 * pool of images, where inactive means free, and goldInFlight_, raised at the start and lowered on
 * arrival. The level banner runs beside this chain on a tween of its own.
 */
#include "screens/RewardShowUI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "core/DelayMgr.h"
#include "engine/app/Random.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Game.h"
#include "player/DataMgr.h"
#include "res/GameSounds.h"

namespace {

constexpr float kRiseTime = 0.5f;
// One full turn of the icon. The spin loops until Arrive kills it, so this sets only the turning
// speed; kSpinHold decides when the flight begins.
constexpr float kSpinTime = 0.5f;
constexpr float kSpinHold = 0.5f;
constexpr float kFlightTime = 0.7f;
constexpr int kPathPoints = 7;
constexpr int kSubdivisions = 10;
// Each further coin of a frame spins kLandingGap less than the one before, down to kLandingSpread
// less: the coins land one after another, and a payment takes no longer than a lone coin.
constexpr float kLandingSpread = 0.3f;
constexpr float kLandingGap = 0.06f;
constexpr float kBannerGrow = 0.2f;
constexpr float kBannerStay = 0.6f;
constexpr float kBannerFade = 0.25f;

// `field` picks the sprite member to fill, so one function serves both template fields. On a read
// error the member keeps what it had and the message is returned; an empty string means success.
std::string SetSprite(RewardShowUI& ui, std::shared_ptr<const engine::Sprite> RewardShowUI::*field,
                      const nlohmann::json& value) {
  std::shared_ptr<const engine::Sprite> sprite;
  std::string error = engine::ReadSpriteField(value, sprite);
  if (error.empty())
    ui.*field = std::move(sprite);
  return error;
}

engine::Label* LabelOf(engine::Node& image) {
  return image.GetComponentInChildren<engine::Label>(true);
}

}  // namespace

RewardShowUI* RewardShowUI::Instance() {
  const Game* game = Game::Existing();
  return game != nullptr ? game->rewardPopup.Get() : nullptr;
}

void RewardShowUI::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<RewardShowUI>(registry, "RewardShowUI")
      .Field("mDollarSprite",
             [](RewardShowUI& ui, const nlohmann::json& value, engine::TemplateContext&) {
               return SetSprite(ui, &RewardShowUI::mDollarSprite, value);
             })
      .Field("mGoldSprite",
             [](RewardShowUI& ui, const nlohmann::json& value, engine::TemplateContext&) {
               return SetSprite(ui, &RewardShowUI::mGoldSprite, value);
             })
      .Field("mDollarPos", &RewardShowUI::mDollarPos)
      .Field("mGoldPos", &RewardShowUI::mGoldPos)
      .Field("mFlyDollarTemplete", &RewardShowUI::mFlyDollarTemplete)
      .Field("mLevelBanner", &RewardShowUI::mLevelBanner);
}

void RewardShowUI::OnCreate() {
  Game::Current().rewardPopup = this;
}

// Clears the game's link only if it still points here, so destroying an old popup after a newer
// one's OnCreate leaves the newer one reachable.
void RewardShowUI::OnDestroy() {
  Game* game = Game::Existing();
  if (game != nullptr && game->rewardPopup.Get() == this)
    game->rewardPopup = nullptr;
}

// The returned image is still inactive, which is what marks it free: the caller has to activate it
// before the next GetImage, or the same image is handed out twice. Only the scale is reset;
// rotation, position, text and picture are the caller's to set.
engine::Node* RewardShowUI::GetImage() {
  for (const engine::Handle<engine::Node>& handle : mFlyDollars) {
    engine::Node* image = handle.Get();
    if (image != nullptr && !image->ActiveSelf()) {
      image->SetLocalScale(glm::vec3(1.0f));
      return image;
    }
  }
  std::unique_ptr<engine::Node> made = engine::Template::Instantiate(mFlyDollarTemplete);
  if (!made) {
    engine::Log::Error("RewardShowUI: no fly image template \"" + mFlyDollarTemplete + "\"");
    return nullptr;
  }
  made->SetActive(false);
  engine::Node* image = GetNode().AddChild(std::move(made));
  mFlyDollars.emplace_back(image);
  // The banner stays in front of every flight.
  if (engine::Node* banner = mLevelBanner.Get())
    banner->SetAsLastSibling();
  return image;
}

void RewardShowUI::showFlyReward(RewardType type, int value, const engine::Node& startPos,
                                 bool isAward, Callback callback, glm::vec3 offset) {
  showFlyReward(type, value, startPos.WorldPosition(), isAward, std::move(callback), offset);
}

void RewardShowUI::showFlyReward(RewardType type, int value, glm::vec3 startPos, bool isAward,
                                 Callback callback, glm::vec3 offset, float rise) {
  engine::Node* amount = GetImage();
  if (amount == nullptr)
    return;
  // Counted in only once there is an image to show, so a failed template adds no gold here. The
  // hold is fixed by the frame of this call, though it is used only after the rise.
  const float hold = StartFlight(type, value);
  // The same kind of image serves as amount and as icon. Here the picture is off and only the
  // label shows; ShowIcon does the reverse.
  if (engine::Image* picture = amount->GetComponent<engine::Image>())
    picture->SetEnabled(false);
  if (engine::Label* label = LabelOf(*amount))
    label->SetText(std::to_string(value));
  amount->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  amount->SetWorldPosition(startPos + offset);
  amount->SetActive(true);
  engine::Handle<RewardShowUI> self(this);
  engine::Handle<engine::Node> rising(amount);
  engine::Tweens::LocalMoveY(*amount, amount->LocalPosition().y + rise, kRiseTime).OnComplete([=] {
    engine::Node* node = rising.Get();
    RewardShowUI* ui = self.Get();
    if (node == nullptr || ui == nullptr)
      return;
    // Freed first, so that GetImage inside ShowIcon can take this very image for the icon. Its
    // position is passed by value, read before ShowIcon changes anything.
    node->SetActive(false);
    ui->ShowIcon(type, value, node->WorldPosition(), isAward, callback, hold, nullptr);
  });
}

// Without the rise the first coin of a frame lands after 0.5 + 0.7 = 1.2 s. `from` is read now,
// but `to` only when the icon takes off, so a target that moves during the spin is still met.
void RewardShowUI::showFlyIcon(RewardType type, int value, const engine::Node& from,
                               engine::Node& to, bool isAward, Callback callback) {
  const float hold = StartFlight(type, value);
  ShowIcon(type, value, from.WorldPosition(), isAward, callback, hold, &to);
}

float RewardShowUI::StartFlight(RewardType type, int value) {
  const int64_t frame = engine::Time::FrameCount();
  // The comparison needs the old lastFlightFrame_, so it comes before the update. Dollar and gold
  // flights share this count.
  flightsInFrame_ = frame == lastFlightFrame_ ? flightsInFrame_ + 1 : 0;
  lastFlightFrame_ = frame;
  if (type == RewardType::Gold)
    goldInFlight_ += value;
  // The first coin of a frame holds for 0.5 s, the second for 0.5 - 0.06 = 0.44 s, the third for
  // 0.38 s. The sixth reaches 0.5 - 0.3 = 0.2 s and later ones stay there.
  return kSpinHold - std::min(kLandingSpread, kLandingGap * static_cast<float>(flightsInFrame_));
}

int RewardShowUI::GoldToShow(int gold, int shown) const {
  if (goldInFlight_ <= 0)
    return gold;
  // With gold 500 and 30 in flight, a label at 450 goes to 470, while one at 480 stays at 480.
  // After spending down to 400 the same label shows 400: min(shown, gold) keeps the lower bound
  // from passing the upper one, which std::clamp requires.
  return std::clamp(gold - goldInFlight_, std::min(shown, gold), gold);
}

void RewardShowUI::ShowIcon(RewardType type, int value, glm::vec3 at, bool isAward,
                            const Callback& callback, float hold,
                            engine::Handle<engine::Node> target) {
  engine::Node* icon = GetImage();
  if (icon == nullptr)
    return;
  if (engine::Image* picture = icon->GetComponent<engine::Image>()) {
    picture->SetSprite(type == RewardType::Dollar ? mDollarSprite : mGoldSprite);
    // Follows SetSprite because the native size is that of the sprite just set.
    picture->SetNativeSize();
    picture->SetEnabled(true);
  }
  if (engine::Label* label = LabelOf(*icon))
    label->SetText("");
  // A reused image may have been stopped in mid-turn by Arrive, so it starts upright again.
  icon->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  icon->SetWorldPosition(at);
  icon->SetActive(true);
  // Endless, so it has no completion to wait for. The handle travels through Fly to Arrive, which
  // must kill the tween, or it would go on turning the image in its next use.
  engine::Handle<engine::Tween> spin(
      &engine::Tweens::LocalRotateEuler(*icon, glm::vec3(0.0f, 360.0f, 0.0f), kSpinTime)
           .SetEase(engine::Ease::Linear)
           .SetLoops(engine::Tween::kEndless, engine::LoopType::Yoyo));
  engine::Handle<engine::Node> flying(icon);
  DelayMgr::Instance().DelayCallFunc(*this, hold, [=, self = engine::Handle<RewardShowUI>(this)] {
    if (engine::Node* node = flying.Get())
      self->Fly(type, value, *node, spin, isAward, callback, target);
  });
}

void RewardShowUI::Fly(RewardType type, int value, engine::Node& icon,
                       engine::Handle<engine::Tween> spin, bool isAward, const Callback& callback,
                       engine::Handle<engine::Node> target) {
  engine::Node* to =
      target ? target.Get() : (type == RewardType::Dollar ? mDollarPos : mGoldPos).Get();
  // Without a destination the path ends where it starts. The icon then stays in place for the
  // flight time, and Arrive still runs, so the award and the callback are not lost.
  const glm::vec3 end = to != nullptr ? to->WorldPosition() : icon.WorldPosition();
  engine::Handle<RewardShowUI> self(this);
  engine::Handle<engine::Node> flying(&icon);
  engine::Tweens::Path(icon, CalcBezierPath(icon.WorldPosition(), end), kFlightTime, kSubdivisions)
      .OnComplete([=] {
        RewardShowUI* ui = self.Get();
        engine::Node* node = flying.Get();
        if (ui != nullptr && node != nullptr)
          ui->Arrive(type, value, *node, spin, isAward, callback);
      });
}

// The callback runs last, when the award is credited and the coin is out of goldInFlight_, so a
// balance it refreshes already counts this coin as landed.
void RewardShowUI::Arrive(RewardType type, int value, engine::Node& icon,
                          engine::Handle<engine::Tween> spin, bool isAward,
                          const Callback& callback) {
  if (isAward) {
    if (type == RewardType::Gold)
      DataMgr::Instance().AddGold(value);
    else
      DataMgr::Instance().AddDollar(static_cast<float>(value) * 0.01f);
  }
  if (type == RewardType::Gold)
    goldInFlight_ = std::max(0, goldInFlight_ - value);
  if (engine::Tween* turning = spin.Get())
    turning->Kill();
  icon.SetActive(false);
  GameSounds::Play(GameSounds::kCoin);
  if (callback)
    callback();
}

void RewardShowUI::ShowBanner(const std::string& text) {
  engine::Node* banner = mLevelBanner.Get();
  if (banner == nullptr)
    return;
  // The handle covers whichever slide is running, in or out, so a second call takes the banner
  // over instead of having two tweens move it.
  if (engine::Tween* running = bannerTween_.Get())
    running->Kill();
  // Remembered once, before the first move. A later call may find the banner in mid-slide, and its
  // position then would be the wrong home.
  if (!bannerHome_)
    bannerHome_ = banner->AnchoredPosition();
  const glm::vec2 home = *bannerHome_;
  if (engine::Label* label = banner->GetComponentInChildren<engine::Label>(true))
    label->SetText(text);
  // Never translucent: a fading plate would let the tiles' numbers show through its words. It
  // slides in across the board, stays, and slides on out of the canvas.
  if (auto* fader = banner->GetComponent<engine::GroupFader>())
    fader->SetAlpha(1.0f);
  const float across = engine::kDesignCanvasSize.x;
  banner->SetAnchoredPosition(home - glm::vec2(across, 0.0f));
  banner->SetAsLastSibling();
  banner->SetActive(true);
  engine::Handle<engine::Node> shown(banner);
  bannerTween_ = &engine::Tweens::AnchorPos(*banner, home, kBannerGrow)
                      .SetEase(engine::Ease::OutBack)
                      .SetLink(*banner)
                      .OnComplete([shown, home, across, self = engine::Handle<RewardShowUI>(this)] {
                        engine::Node* node = shown.Get();
                        RewardShowUI* ui = self.Get();
                        if (node == nullptr || ui == nullptr)
                          return;
                        // The stay is the delay of this second tween. Storing it in bannerTween_
                        // lets a new ShowBanner stop the banner during the stay or the slide out.
                        ui->bannerTween_ = &engine::Tweens::AnchorPos(
                                                *node, home + glm::vec2(across, 0.0f), kBannerFade)
                                                .SetEase(engine::Ease::InQuad)
                                                .SetDelay(kBannerStay)
                                                .SetLink(*node)
                                                .OnComplete([shown, home] {
                                                  if (engine::Node* gone = shown.Get()) {
                                                    gone->SetActive(false);
                                                    gone->SetAnchoredPosition(home);
                                                  }
                                                });
                      });
}

// The control point lies at a random angle, up to half the distance from the middle. From (0, 0)
// to (100, 0) the middle is (50, 0); a quarter-turn angle with r = 40 gives the control (50, 40),
// and the curve bulges to a height of about 20.
std::vector<glm::vec3> RewardShowUI::CalcBezierPath(glm::vec3 startPos, glm::vec3 endPos) {
  const glm::vec2 s(startPos), e(endPos);
  const glm::vec2 middle = (s + e) * 0.5f;
  const float d = glm::distance(startPos, endPos);
  const float angle = engine::Random::Range(-glm::pi<float>(), glm::pi<float>());
  const float r = engine::Random::Range(0.0f, d / 2);
  const glm::vec2 control = middle + r * glm::vec2(std::cos(angle), std::sin(angle));
  std::vector<glm::vec3> points;
  points.reserve(kPathPoints);
  // Starts at 1 because the icon already stands at the start point. The last step has t = 7/7 = 1,
  // which gives the end point itself.
  for (int i = 1; i <= kPathPoints; ++i) {
    const float t = static_cast<float>(i) / kPathPoints;
    points.emplace_back(Bezier(s.x, control.x, e.x, t), Bezier(s.y, control.y, e.y, t), 0.0f);
  }
  return points;
}

// The three weights add up to 1 for every t. At t = 0.5 they are 0.25, 0.5 and 0.25, so 0, 40, 0
// gives 20: the curve is drawn towards p1 without reaching it.
float RewardShowUI::Bezier(float p0, float p1, float p2, float t) {
  const float u = 1.0f - t;
  return u * u * p0 + 2.0f * t * u * p1 + t * t * p2;
}

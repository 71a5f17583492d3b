#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Object.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tween.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
class Image;
class Label;
}  // namespace engine

enum class RewardType : int {
  Dollar = 0,
  Gold = 1,
  Amazon = 2,
  Property = 3,
  Ball = 4,
};

// The transparent overlay that shows rewards flying to the HUD: the amount rises where it was
// earned, turns into a spinning icon and flies along a curve to its balance. It credits the
// player only when asked (isAward); callers mostly credit the reward themselves.
//
// A flight, 1.7 s from the call to the arrival: the amount rises 150 units (0.5 s); the icon
// spins in place (0.5 s); it flies along a Catmull-Rom path through CalcBezierPath's points to
// mDollarPos or mGoldPos (0.7 s); on arrival the award is credited, the icon hidden and the
// callback run. Fly images are made from mFlyDollarTemplete on demand and reused once inactive.
// Coins started in the same frame land one after another (each next one spins a little less, up
// to 0.3 s less; none takes longer than a lone coin), so the balance counts up coin by coin, each
// with the coin sound.
//
// It also shows the level-up banner (mLevelBanner: a node with a group fader and a label) in
// front of the board.
class RewardShowUI : public UIBase {
 public:
  using Callback = std::function<void()>;

  // Set in the template.
  std::shared_ptr<const engine::Sprite> mDollarSprite;
  std::shared_ptr<const engine::Sprite> mGoldSprite;
  engine::Handle<engine::Node> mDollarPos;
  engine::Handle<engine::Node> mGoldPos;
  // The template asset of a fly image: an image with a text label among its children.
  std::string mFlyDollarTemplete;
  engine::Handle<engine::Node> mLevelBanner;

  // The images made so far, in the order they were made.
  std::vector<engine::Handle<engine::Node>> mFlyDollars;

  // The popup, or nullptr before it is created (or once it is gone).
  static RewardShowUI* Instance();
  static void Register(engine::ComponentRegistry& registry);

  // Starts one flight from a world position or from a node's world position. `value` is the
  // amount shown; for dollars, in hundredths of a dollar. The amount rises `rise` units.
  void showFlyReward(RewardType type, int value, glm::vec3 startPos, bool isAward = false,
                     Callback callback = {}, glm::vec3 offset = glm::vec3(0.0f),
                     float rise = kRise);
  void showFlyReward(RewardType type, int value, const engine::Node& startPos, bool isAward = false,
                     Callback callback = {}, glm::vec3 offset = glm::vec3(0.0f));
  // A coin from where its amount already shows (an achievement's row): the icon spins at `from`
  // and flies to `to`, a balance of the caller's own (a window's, where the HUD's is covered),
  // with no amount rising first to cover what is written around it.
  void showFlyIcon(RewardType type, int value, const engine::Node& from, engine::Node& to,
                   bool isAward = false, Callback callback = {});

  // Gold of the coins started and not yet landed.
  int GoldInFlight() const { return goldInFlight_; }
  // What a gold balance shows while coins fly to it: the profile's gold less the coins still to
  // land, never counting down from `shown`, what it showed before.
  int GoldToShow(int gold, int shown) const;
  // Shows `text` on the banner, opaque throughout so it reads over any tiles: it slides in from
  // the left, stays and slides out to the right (1.05 s), taking no taps.
  void ShowBanner(const std::string& text);

  static constexpr float kRise = 150.0f;

  // The first inactive fly image (scale reset), else a new one; nullptr, logged, when the
  // template cannot be made.
  engine::Node* GetImage();
  // Seven points of a randomised quadratic curve from S to E, E last, all at z 0.
  static std::vector<glm::vec3> CalcBezierPath(glm::vec3 startPos, glm::vec3 endPos);
  static float Bezier(float p0, float p1, float p2, float t);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Counts a flight in and gives how long its icon spins before it flies.
  float StartFlight(RewardType type, int value);
  // `target` null: the HUD's balance of the type.
  void ShowIcon(RewardType type, int value, glm::vec3 at, bool isAward, const Callback& callback,
                float hold, engine::Handle<engine::Node> target);
  void Fly(RewardType type, int value, engine::Node& icon, engine::Handle<engine::Tween> spin,
           bool isAward, const Callback& callback, engine::Handle<engine::Node> target);
  void Arrive(RewardType type, int value, engine::Node& icon, engine::Handle<engine::Tween> spin,
              bool isAward, const Callback& callback);

  int goldInFlight_ = 0;
  // Coins started in the frame of the latest one, for the landing order.
  int64_t lastFlightFrame_ = -1;
  int flightsInFrame_ = 0;
  engine::Handle<engine::Tween> bannerTween_;
  // Where the template places the banner.
  std::optional<glm::vec2> bannerHome_;
};

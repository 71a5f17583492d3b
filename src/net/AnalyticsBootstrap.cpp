/*
 * Passes the developer key and application identifier from the settings to the game's attribution
 * SDK and starts it. The SDK and its started flag live in the game's AnalyticsState, so all
 * components of one game share them. SetSdk has to come before the first Start, since Start never
 * initialises a later replacement.
 */
#include "net/AnalyticsBootstrap.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/log/Log.h"
#include "engine/object/Node.h"
#include "engine/settings/Settings.h"
#include "engine/template/ComponentRegistry.h"
#include "game/Game.h"

namespace {

constexpr size_t kDevKeyLength = 22;

bool LooksLikeDevKey(const std::string& key) {
  return key.size() == kDevKeyLength &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

void LogAttributionSdk::InitSdk(const std::string& devKey, const std::string& receiverName) {
  // A malformed key draws a warning that leaves the key out, and the start still goes on.
  if (!LooksLikeDevKey(devKey))
    engine::Log::Warning("analytics: the developer key is not 22 letters and digits");
  engine::Log::Info("analytics: attribution started for " + appId_ + ", callbacks to \"" +
                    receiverName + "\" (desktop: nothing is sent)");
}

void AnalyticsBootstrap::Start() {
  AnalyticsState& state = Game::Current().Made(&Game::analytics);
  // Sets the flag and tests its old value in one step, so a second component returns here.
  if (std::exchange(state.started, true))
    return;
  const std::string devKey = engine::Settings::Require("analytics_dev_key");
  const std::string appId = engine::Settings::Require("analytics_app_id");
  AttributionSdk& sdk = *state.sdk;
  sdk.SetDevKey(devKey);
  sdk.SetAppId(appId);
  sdk.InitSdk(devKey, GetNode().Name());
}

void AnalyticsBootstrap::SetSdk(std::unique_ptr<AttributionSdk> sdk) {
  // Null puts the logging SDK back, so Start can dereference the pointer unchecked.
  Game::Current().Made(&Game::analytics).sdk =
      sdk != nullptr ? std::move(sdk) : std::make_unique<LogAttributionSdk>();
}

void AnalyticsBootstrap::Register(engine::ComponentRegistry& registry) {
  registry.Register<AnalyticsBootstrap>("AnalyticsBootstrap");
}

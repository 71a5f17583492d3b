#pragma once

#include <memory>
#include <string>

#include "engine/object/Component.h"

namespace engine {
class ComponentRegistry;
}

// The install-attribution SDK as the game calls it.
class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void SetDevKey(const std::string& devKey) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  // Starts tracking; the SDK's callbacks go to the scene node named `receiverName`.
  virtual void InitSdk(const std::string& devKey, const std::string& receiverName) = 0;
};

// The desktop stand-in: no SDK exists here and nothing is sent anywhere; it writes one log line
// when started, never the key itself.
class LogAttributionSdk : public AttributionSdk {
 public:
  void SetDevKey(const std::string& devKey) override { devKey_ = devKey; }
  void SetAppId(const std::string& appId) override { appId_ = appId; }
  void InitSdk(const std::string& devKey, const std::string& receiverName) override;

 private:
  std::string devKey_;
  std::string appId_;
};

// A game's attribution SDK, and whether it has started.
struct AnalyticsState {
  std::unique_ptr<AttributionSdk> sdk = std::make_unique<LogAttributionSdk>();
  bool started = false;
};

// Starts the attribution SDK once per game, when the component starts: the developer key and the
// application identifier come from the settings "analytics_dev_key" and "analytics_app_id".
class AnalyticsBootstrap : public engine::Component {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  void Start() override;

  // The SDK the current game's bootstrap starts (the log stand-in unless replaced, as tests do).
  static void SetSdk(std::unique_ptr<AttributionSdk> sdk);
};

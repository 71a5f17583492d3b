// libFuzzer target: any bytes as a window template or a scene ({"roots": [...]}) build a tree or
// are refused with an error line, without a fault; what builds is destroyed cleanly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "GameHost.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/EffectComponents.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/EngineComponents.h"

namespace {

engine::App& TheApp() {
  static engine::App* app = [] {
    auto* made = new engine::App();
    engine::RegisterEngineComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    return made;
  }();
  return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheApp();
  engine::LogCapture log;
  // The guards every template and scene passes in the game.
  std::string problem;
  const std::optional<nlohmann::json> parsed = engine::ParseJsonWithin(
      {reinterpret_cast<const char*>(data), size}, engine::kInputJsonLimits, problem);
  if (!parsed)
    return 0;
  const nlohmann::json& doc = *parsed;
  const auto roots = doc.is_object() ? doc.find("roots") : doc.end();
  if (roots != doc.end() && roots->is_array()) {
    for (const nlohmann::json& root : *roots)
      engine::Template::Build(root, "fuzz scene");
  } else {
    engine::Template::Build(doc, "fuzz template");
  }
  return 0;
}

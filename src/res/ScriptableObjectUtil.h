#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/object/KindNames.h"

namespace VantorTool::ScriptableObject {

// Configuration assets: JSON texts under "ScriptableObject/", read by resource path (not through
// the name table) into records the JSON library converts.
class ScriptableObjectUtil {
 public:
  static constexpr const char* kFolder = "ScriptableObject/";

  // The asset named after T's class (without namespaces).
  template <class T>
  static std::optional<T> GetScriptableObject() {
    return GetScriptableObject<T>(engine::KindNames::Of(typeid(T)));
  }

  // The asset "ScriptableObject/<_name>" read as a T; nothing, with an error line, when it is
  // missing or does not read as a T.
  template <class T>
  static std::optional<T> GetScriptableObject(std::string_view _name) {
    const std::string path = kFolder + std::string(_name);
    const std::optional<std::string> text = engine::Assets::LoadText(path);
    if (!text)
      return std::nullopt;
    std::string problem;
    const std::optional<nlohmann::json> doc =
        engine::ParseJsonWithin(*text, engine::kInputJsonLimits, problem);
    if (!doc) {
      engine::Log::Error(path + ": " + problem);
      return std::nullopt;
    }
    try {
      return doc->get<T>();
    } catch (const nlohmann::json::exception& e) {
      engine::Log::Error(path + ": " + e.what());
      return std::nullopt;
    }
  }
};

}  // namespace VantorTool::ScriptableObject

#pragma once

#include <optional>
#include <string>
#include <string_view>

// Component kinds by name, over the engine's component registry (every kind a scene or
// template can name registers there).
class Reflect {
 public:
  // The kind registered under the name; nothing, with an error line, when there is none.
  static std::optional<std::string> GetComponentTypeByString(std::string_view componentStr);
  // Whether kind `test` derives from kind `parent`: false when either is unknown or both are
  // the same kind.
  static bool IsParent(std::string_view test, std::string_view parent);
};

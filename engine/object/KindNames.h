#pragma once

#include <string>
#include <typeindex>

namespace engine {

// The kind name of each component type, as scenes, templates and dumps name it.
class KindNames {
 public:
  static void Set(std::type_index type, std::string name);
  // The registered name; for an unregistered type, its class name without namespaces.
  static std::string Of(const std::type_info& type);
};

}  // namespace engine

#pragma once

#include <map>
#include <string>
#include <typeindex>

namespace engine {

// The current context's kind names by component type.
struct KindNameTable {
  std::map<std::type_index, std::string> names;
};

// The kind name of each component type, as scenes, templates and dumps name it: those the
// current context's registry set.
class KindNames {
 public:
  static void Set(std::type_index type, std::string name);
  // The registered name; for an unregistered type, its class name without namespaces.
  static std::string Of(const std::type_info& type);
};

}  // namespace engine

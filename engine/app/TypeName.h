#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable name of a type, such as "DataMgr" or "void (int)", for log lines and kind names.
std::string TypeName(const std::type_info& type);

}  // namespace engine

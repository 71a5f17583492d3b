#pragma once

#include <string>
#include <typeinfo>

// The readable name of a type, such as "DataMgr" or "void (int)", for log lines.
std::string TypeName(const std::type_info& type);

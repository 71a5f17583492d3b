/*
 * Turns a type's mangled name into readable text with the C++ ABI's demangler.
 */
#include "engine/app/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // Copied before the buffer is freed; a failed demangling keeps the mangled name.
  std::string text = status == 0 && readable != nullptr ? readable : type.name();
  // The demangler allocates with malloc.
  std::free(readable);
  return text;
}

}  // namespace engine

/*
 * Makes dotted type names, cuts a text down to its last dotted part and writes bytes as hex.
 */
#include "util/PrintClass.h"

#include <cxxabi.h>

#include <cstdlib>

std::string PrintClass::LastDotPart(std::string_view text) {
  const size_t dot = text.rfind('.');
  return std::string(dot == std::string_view::npos ? text : text.substr(dot + 1));
}

std::string PrintClass::TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // When demangling fails, the raw name from type_info is used instead.
  const std::string_view name = status == 0 && demangled != nullptr ? demangled : type.name();
  // Scopes read as dots, as in the other texts the prefix is taken from.
  std::string dotted;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  // The name may view this buffer, so it is freed only after the copy is built; free accepts null.
  std::free(demangled);
  return dotted;
}

void PrintClass::DumpBytes(std::string& out, const unsigned char* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < count; ++i) {
    // High half first: 0x0A becomes "0A".
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
}

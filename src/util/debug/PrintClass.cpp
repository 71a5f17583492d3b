/*
 * Supplies the text helpers behind the dump templates: dotted type names, the last part of a
 * dotted text, node paths and hex bytes.
 */
#include "util/debug/PrintClass.h"

#include "engine/app/TypeName.h"
#include "engine/object/Node.h"

std::string PrintClass::LastDotPart(std::string_view text) {
  const size_t dot = text.rfind('.');
  return std::string(dot == std::string_view::npos ? text : text.substr(dot + 1));
}

std::string PrintClass::TypeName(const std::type_info& type) {
  const std::string name = engine::TypeName(type);
  // Scopes read as dots, as in the other texts the prefix is taken from.
  std::string dotted;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      // "engine::Node" becomes "engine.Node", from which LastDotPart takes "Node". The extra step
      // skips the second colon.
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

std::string PrintClass::GetObjectFullPath(const engine::Node* reference) {
  if (reference == nullptr)
    return {};
  std::string path = reference->Name();
  // Walks upwards and puts each ancestor in front: "C", then "B/C", then "A/B/C".
  for (const engine::Node* n = reference->Parent(); n != nullptr; n = n->Parent()) {
    path = n->Name() + "/" + path;
  }
  return path;
}

void PrintClass::DumpBytes(std::string& out, const unsigned char* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < count; ++i) {
    // High half first and always two digits, so 0x0A gives "0A" and the bytes of a list stay
    // distinguishable.
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
}

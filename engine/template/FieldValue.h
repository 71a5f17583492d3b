#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/json/JsonNumber.h"
#include "engine/object/Node.h"

namespace engine {

// What a template build knows while it sets fields: its root and source name, and the
// reference fix-ups that wait until the whole tree exists.
class TemplateContext {
 public:
  TemplateContext(Node& root, std::string source) : root_(root), source_(std::move(source)) {}

  Node& Root() { return root_; }
  const std::string& Source() const { return source_; }
  // The node at a child path from the root; "" or "." is the root itself.
  Node* Resolve(std::string_view path);
  // Fix-ups return an error text, empty on success.
  void Defer(std::function<std::string()> fixup) { deferred_.push_back(std::move(fixup)); }
  // Runs the fix-ups in order; the first error, or empty.
  std::string RunDeferred();

 private:
  Node& root_;
  std::string source_;
  std::vector<std::function<std::string()>> deferred_;
};

// Parses a colour: an HTML colour text ("#RRGGBB[AA]", "#RGB[A]", a colour name), or
// [r, g, b(, a)] in 0..1.
bool ParseColor(const nlohmann::json& value, glm::vec4& out);

// Reads exactly as many numbers as the vector has; an error text, empty on success.
template <int N>
std::string ReadNumbers(const nlohmann::json& value, glm::vec<N, float>& out) {
  if (!value.is_array() || value.size() != N)
    return "expects " + std::to_string(N) + " numbers";
  for (int i = 0; i < N; ++i) {
    const std::optional<float> number = JsonNumberAs<float>(value[i]);
    if (!number)
      return value[i].is_number() ? "expects numbers within the range of float" : "expects numbers";
    out[i] = *number;
  }
  return {};
}

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Why `value` is no integer of type T.
template <class T>
std::string IntegerExpected(const nlohmann::json& value) {
  if (!value.is_number_integer())
    return "expects an integer";
  return "expects an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
         std::to_string(std::numeric_limits<T>::max());
}

// Reads one template value into `out`; an error text, empty on success.
template <class F>
std::string ReadFieldValue(const nlohmann::json& value, F& out, TemplateContext& context) {
  if constexpr (std::is_same_v<F, bool>) {
    if (!value.is_boolean())
      return "expects true or false";
    out = value.get<bool>();
  } else if constexpr (std::is_enum_v<F>) {
    using Number = std::underlying_type_t<F>;
    const std::optional<Number> number = JsonNumberAs<Number>(value);
    if (!number)
      return IntegerExpected<Number>(value);
    out = static_cast<F>(*number);
  } else if constexpr (std::is_integral_v<F>) {
    const std::optional<F> number = JsonNumberAs<F>(value);
    if (!number)
      return IntegerExpected<F>(value);
    out = *number;
  } else if constexpr (std::is_floating_point_v<F>) {
    const std::optional<F> number = JsonNumberAs<F>(value);
    if (!number)
      return value.is_number() ? "expects a number within the range of float" : "expects a number";
    out = *number;
  } else if constexpr (std::is_same_v<F, std::string>) {
    if (!value.is_string())
      return "expects a text";
    out = value.get<std::string>();
  } else if constexpr (std::is_same_v<F, glm::vec4>) {
    if (!ParseColor(value, out))
      return "expects a colour (an HTML colour or 3-4 numbers)";
  } else if constexpr (std::is_same_v<F, glm::vec2> || std::is_same_v<F, glm::vec3>) {
    return ReadNumbers(value, out);
  } else if constexpr (IsVector<F>::value) {
    if (!value.is_array())
      return "expects a list";
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      std::string error = ReadFieldValue(value[i], out[i], context);
      if (!error.empty())
        return "item " + std::to_string(i) + ": " + error;
    }
  } else if constexpr (IsHandle<F>::value) {
    using Target = typename IsHandle<F>::Target;
    if (value.is_null()) {
      out = F{};
      return {};
    }
    if (!value.is_string())
      return "expects a child path";
    // References are resolved once the whole tree exists; `out` lives in a component that the
    // build keeps alive until then.
    context.Defer([&out, &context, path = value.get<std::string>()]() -> std::string {
      Node* node = context.Resolve(path);
      if (node == nullptr)
        return "no node at path \"" + path + "\"";
      if constexpr (std::is_same_v<Target, Node>) {
        out = F(node);
      } else {
        Target* component = node->GetComponent<Target>();
        if (component == nullptr)
          return "node \"" + path + "\" has no such component";
        out = F(component);
      }
      return {};
    });
  } else {
    static_assert(sizeof(F) == 0, "no template reader for this field type");
  }
  return {};
}

}  // namespace engine

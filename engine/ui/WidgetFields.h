#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A template field written through the widget's setter, so the widget sees the change.
template <class T, class V>
auto Via(void (T::*set)(V)) {
  return [set](T& target, const nlohmann::json& value, TemplateContext& context) {
    std::decay_t<V> read{};
    std::string error = ReadFieldValue(value, read, context);
    if (error.empty())
      (target.*set)(std::move(read));
    return error;
  };
}

// A member of a base class as a member of the registered kind.
template <class T, class F, class Base>
F T::*Member(F Base::*member) {
  return member;
}

// The fields of every graphic, for a kind derived from Graphic.
template <class T>
ComponentRegistry::Kind<T>& GraphicFields(ComponentRegistry::Kind<T>& kind) {
  return kind.Field("color", Via<Graphic>(&Graphic::SetColor))
      .Field("raycastTarget", Via<Graphic>(&Graphic::SetRaycastTarget));
}

// The fields of every selectable, for a kind derived from Selectable (buttons of the game too).
template <class T>
ComponentRegistry::Kind<T>& SelectableFields(ComponentRegistry::Kind<T>& kind) {
  return kind.Field("interactable", Via<Selectable>(&Selectable::SetInteractable))
      .Field("targetGraphic", Member<T>(&Selectable::targetGraphic))
      .Field("normalColor", Member<T>(&Selectable::normalColor))
      .Field("pressedColor", Member<T>(&Selectable::pressedColor))
      .Field("disabledColor", Member<T>(&Selectable::disabledColor));
}

}  // namespace engine

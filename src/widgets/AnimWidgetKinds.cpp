/*
 * Binds widget classes to the kind names and field names under which templates set them up. Most
 * fields are plain member pointers; the animation curve and the sprite list go through setter
 * functions that check the JSON and return an error text, empty on success. Tweeners share one
 * helper for the fields of UITweener, and the position tweeners add a second layer on top of it.
 * All of it is driven by one registration function that fills the registry it is given.
 */
#include "widgets/AnimWidgetKinds.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/EngineComponents.h"
#include "widgets/AutoMoveObject.h"
#include "widgets/AutoRotateObject.h"
#include "widgets/CircleImage.h"
#include "widgets/FSM_Animation.h"
#include "widgets/FollowObject.h"
#include "widgets/ImagePlayer.h"
#include "widgets/KvGradientText.h"
#include "widgets/KvRoundnessImage.h"
#include "widgets/TextGradient.h"
#include "widgets/TextOutLine.h"
#include "widgets/TweenAlpha.h"
#include "widgets/TweenPosition.h"
#include "widgets/TweenRotation.h"
#include "widgets/TweenScale.h"
#include "widgets/TweenSliderValue.h"
#include "widgets/TweenWidth.h"
#include "widgets/UITimer.h"
#include "widgets/WidgetsPage.h"

namespace {

using engine::ComponentRegistry;
using nlohmann::json;

// A member of a base class as a member of the registered kind.
template <class T, class F, class Base>
F T::*Member(F Base::*member) {
  // The language converts a pointer to a base member into one for the derived class implicitly.
  // Writing &TweenAlpha::duration would not do this, because an inherited member's pointer keeps
  // the type of the class that declares it.
  return member;
}

// Passes on the curve reader's error text. A failed read leaves the tweener's earlier curve in
// place.
std::string SetCurve(UITweener& tweener, const json& value, engine::TemplateContext& /*context*/) {
  return tweener.animationCurve.Read(value);
}

// Registers T with the settings that every tweener inherits from UITweener and returns the kind,
// so the caller can chain the fields of its own class. A setting added to UITweener needs one new
// line here to reach all tweeners.
template <class T>
ComponentRegistry::Kind<T> RegisterTweener(ComponentRegistry& registry, std::string name) {
  auto kind = registry.Register<T>(std::move(name));
  kind.Field("method", Member<T>(&UITweener::method))
      .Field("style", Member<T>(&UITweener::style))
      .Field("animationCurve",
             [](T& t, const json& v, engine::TemplateContext& c) { return SetCurve(t, v, c); })
      .Field("m_useAnimation", Member<T>(&UITweener::m_useAnimation))
      .Field("ignoreTimeScale", Member<T>(&UITweener::ignoreTimeScale))
      .Field("delay", Member<T>(&UITweener::delay))
      .Field("duration", Member<T>(&UITweener::duration))
      .Field("tweenGroup", Member<T>(&UITweener::tweenGroup))
      .Field("eventReceiver", Member<T>(&UITweener::eventReceiver))
      .Field("callWhenFinished", Member<T>(&UITweener::callWhenFinished));
  return kind;
}

// Adds the endpoints and the type that PositionTweener declares, so T must derive from it as well
// as from UITweener.
template <class T>
void RegisterPositionTweener(ComponentRegistry& registry, std::string name) {
  RegisterTweener<T>(registry, std::move(name))
      .Field("from", Member<T>(&PositionTweener::from))
      .Field("to", Member<T>(&PositionTweener::to))
      .Field("type", Member<T>(&PositionTweener::type));
}

std::string SetSprites(ImagePlayer& player, const json& value,
                       engine::TemplateContext& /*context*/) {
  if (!value.is_array())
    return "expects a list of \"Atlas/name\"";
  // The sprites are gathered in a local list first, so a bad entry halfway through leaves the
  // player's present list untouched.
  std::vector<std::shared_ptr<const engine::Sprite>> sprites;
  for (const json& item : value) {
    std::shared_ptr<const engine::Sprite> sprite;
    std::string error = engine::ReadSpriteField(item, sprite);
    // The first bad entry ends the read, and its error text becomes the result for the whole
    // field.
    if (!error.empty())
      return error;
    sprites.push_back(sprite);
  }
  // Replaces the old list rather than adding to it; an empty JSON array therefore clears it.
  player.SpritList = std::move(sprites);
  return {};
}

}  // namespace

// Fills the registry kind by kind. The quoted names are separate from the C++ identifiers, so
// renaming a member does not change its template field, while changing a string does.
void RegisterAnimWidgetKinds(ComponentRegistry& registry) {
  registry.Register<AutoMoveObject>("AutoMoveObject")
      .Field("Speed", &AutoMoveObject::Speed)
      .Field("space_type", &AutoMoveObject::space_type)
      .Field("Direction", &AutoMoveObject::Direction);
  registry.Register<AutoRotateObject>("AutoRotateObject")
      .Field("Speed", &AutoRotateObject::Speed)
      .Field("dir", &AutoRotateObject::dir)
      .Field("space_type", &AutoRotateObject::space_type);
  // CircleImage gets no field for its segment and vertex counts, since PopulateMesh sets both
  // itself on each run.
  registry.Register<CircleImage>("CircleImage").FieldsOf<engine::Image>("Image");
  registry.Register<FollowObject>("FollowObject")
      .Field("is_follow_rotation", &FollowObject::is_follow_rotation)
      .Field("_followspeed", &FollowObject::_followspeed)
      .Field("_target", &FollowObject::_target);
  // SpritList takes a setter because its entries are texts that must first be resolved to sprites;
  // the other three are stored directly.
  registry.Register<ImagePlayer>("ImagePlayer")
      .Field("SpritList", SetSprites)
      .Field("FPS", &ImagePlayer::FPS)
      .Field("isLoop", &ImagePlayer::isLoop)
      .Field("autoPlay", &ImagePlayer::autoPlay);
  registry.Register<KvGradientText>("KvGradientText").FieldsOf<engine::Label>("Label");
  registry.Register<KvRoundnessImage>("KvRoundnessImage")
      .FieldsOf<engine::Image>("Image")
      .Field("m_segements", &KvRoundnessImage::m_segements);
  // The raw image variant has the same m_segements field but takes its inherited fields from
  // RawImage instead of Image.
  registry.Register<KvRoundnessRawImage>("KvRoundnessRawImage")
      .FieldsOf<engine::RawImage>("RawImage")
      .Field("m_segements", &KvRoundnessRawImage::m_segements);
  registry.Register<TextGradient>("TextGradient")
      .Field("topColor", &TextGradient::topColor)
      .Field("bottomColor", &TextGradient::bottomColor);
  // Both colours are declared in TextGradient, hence the Member conversion, while the two effect
  // fields belong to this class.
  registry.Register<TextGradientShadow>("TextGradientShadow")
      .Field("topColor", Member<TextGradientShadow>(&TextGradient::topColor))
      .Field("bottomColor", Member<TextGradientShadow>(&TextGradient::bottomColor))
      .Field("effectColor", &TextGradientShadow::effectColor)
      .Field("effectDistance", &TextGradientShadow::effectDistance);
  registry.Register<TextOutLine>("TextOutLine")
      .FieldsOf<engine::Shadow>("Shadow")
      .Field("useFullOutline", &TextOutLine::useFullOutline);
  // The from and to fields are registered per class here, because UITweener itself has no
  // endpoints in its shared set.
  RegisterTweener<TweenAlpha>(registry, "TweenAlpha")
      .Field("from", &TweenAlpha::from)
      .Field("to", &TweenAlpha::to);
  // The position tweeners differ in class and name alone as far as templates go, so one call each
  // is enough.
  RegisterPositionTweener<TweenAnchoredPosition>(registry, "TweenAnchoredPosition");
  RegisterPositionTweener<TweenPosition>(registry, "TweenPosition");
  RegisterPositionTweener<TweenPositionRectTransform>(registry, "TweenPositionRectTransform");
  // Registered by name without any template fields, as are UITimer and WidgetsPage below.
  registry.Register<TweenRealTime>("TweenRealTime");
  RegisterTweener<TweenRotation>(registry, "TweenRotation")
      .Field("from", &TweenRotation::from)
      .Field("to", &TweenRotation::to)
      .Field("quaternionLerp", &TweenRotation::quaternionLerp);
  RegisterTweener<TweenScale>(registry, "TweenScale")
      .Field("from", &TweenScale::from)
      .Field("to", &TweenScale::to);
  RegisterTweener<TweenSliderValue>(registry, "TweenSliderValue")
      .Field("from", &TweenSliderValue::from)
      .Field("to", &TweenSliderValue::to);
  RegisterTweener<TweenWidth>(registry, "TweenWidth")
      .Field("from", &TweenWidth::from)
      .Field("to", &TweenWidth::to);
  RegisterPositionTweener<TweenWorldPosition>(registry, "TweenWorldPosition");
  registry.Register<UITimer>("UITimer");
  registry.Register<WidgetsPage>("WidgetsPage");
  // Takes no registry: the state behaviour registers itself through its own static function.
  FSM_Animation::Register();
}

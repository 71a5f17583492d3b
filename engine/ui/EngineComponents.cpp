/*
 * Tells the ComponentRegistry which components exist by name and how each named field is set from
 * JSON. Fields are bound to a setter through Via, straight to a member, or to one of the functions
 * here where the value needs checking or has to be combined with other state. Those functions
 * return an empty string on success and an error text otherwise, and they change the component
 * only on success. Helpers such as ShadowFields add the fields that several kinds share and return
 * the kind, so that more fields can be chained on.
 */
#include "engine/ui/EngineComponents.h"

#include "engine/input/PointerListener.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClickTextCycler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SceneLink.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetFields.h"

namespace engine {
namespace {

using nlohmann::json;

// Used for both Shadow and Outline: Via<Shadow> names the class whose setters are called, while
// the fields are added to the kind of T.
template <class T>
ComponentRegistry::Kind<T>& ShadowFields(ComponentRegistry::Kind<T>& kind) {
  return kind.Field("effectColor", Via<Shadow>(&Shadow::SetEffectColor))
      .Field("effectDistance", Via<Shadow>(&Shadow::SetEffectDistance))
      .Field("useGraphicAlpha", Via<Shadow>(&Shadow::SetUseGraphicAlpha));
}

// The two pointers are formed through LayoutGroup, so their types do not carry T; Member<T> states
// it.
template <class T>
ComponentRegistry::Kind<T>& GroupFields(ComponentRegistry::Kind<T>& kind) {
  return kind.Field("padding", Member<T>(&LayoutGroup::padding))
      .Field("childAlignment", Member<T>(&LayoutGroup::childAlignment));
}

// Reads into a local first, so an unknown name leaves the image's present sprite in place, while a
// JSON null passes an empty sprite on to the image.
std::string SetSprite(Image& image, const json& value, TemplateContext& /*context*/) {
  std::shared_ptr<const Sprite> sprite;
  std::string error = ReadSpriteField(value, sprite);
  if (error.empty())
    image.SetSprite(std::move(sprite));
  return error;
}

// An action rather than a stored flag: true calls SetNativeSize once, and false is accepted but
// does nothing.
std::string SetNativeSize(Image& image, const json& value, TemplateContext& /*context*/) {
  if (!value.is_boolean())
    return "expects true or false";
  if (value.get<bool>())
    image.SetNativeSize();
  return {};
}

// Unlike a sprite field, null is rejected here, since only strings pass the first check.
std::string SetRawTexture(RawImage& image, const json& value, TemplateContext& /*context*/) {
  if (!value.is_string())
    return "expects a texture asset name";
  std::shared_ptr<Texture> texture = Texture::Load(value.get<std::string>());
  if (!texture)
    return "no texture \"" + value.get<std::string>() + "\"";
  image.SetTexture(std::move(texture));
  return {};
}

// A failed read does not reach the slider, so the local's starting 0 cannot replace the current
// value.
std::string SetSliderValue(Slider& slider, const json& value, TemplateContext& context) {
  float read = 0;
  std::string error = ReadFieldValue(value, read, context);
  if (error.empty())
    slider.SetValueWithoutNotify(read);
  return error;
}

// SetRange takes both ends at once, so the end not being set is read back from the slider: with a
// maximum of 10, a minValue of 2 calls SetRange(2, 10).
std::string SetSliderMin(Slider& slider, const json& value, TemplateContext& context) {
  float read = 0;
  std::string error = ReadFieldValue(value, read, context);
  if (error.empty())
    slider.SetRange(read, slider.MaxValue());
  return error;
}

// The counterpart of SetSliderMin: the present minimum is passed through and the new maximum goes
// in beside it.
std::string SetSliderMax(Slider& slider, const json& value, TemplateContext& context) {
  float read = 0;
  std::string error = ReadFieldValue(value, read, context);
  if (error.empty())
    slider.SetRange(slider.MinValue(), read);
  return error;
}

// Sets the state and the graphic without running onValueChanged, so filling in a toggle's fields
// does not look like a tap to its handlers.
std::string SetToggleOn(Toggle& toggle, const json& value, TemplateContext& context) {
  bool read = false;
  std::string error = ReadFieldValue(value, read, context);
  if (error.empty())
    toggle.SetIsOnWithoutNotify(read);
  return error;
}

}  // namespace

// `out` is written only on success. Null succeeds with an empty pointer, so a caller must look at
// the returned text, not at `out`, to tell a cleared sprite from a failed lookup.
std::string ReadSpriteField(const json& value, std::shared_ptr<const Sprite>& out) {
  if (value.is_null()) {
    out = nullptr;
    return {};
  }
  if (!value.is_string())
    return "expects \"Atlas/name\"";
  std::shared_ptr<const Sprite> sprite = SpriteAtlas::FindSprite(value.get<std::string>());
  if (sprite == nullptr)
    return "no sprite \"" + value.get<std::string>() + "\"";
  out = std::move(sprite);
  return {};
}

void RegisterEngineComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<Canvas>("Canvas")
      .Field("sortOrder", Via(&Canvas::SetSortOrder))
      .Field("overrideSorting", Via(&Canvas::SetOverrideSorting));
  // Has no fields: being live on a group's root node is what lets DrawList mark the group's
  // graphics as hittable.
  registry.Register<HitTester>("HitTester");
  registry.Register<GroupFader>("GroupFader")
      .Field("alpha", Via(&GroupFader::SetAlpha))
      .Field("interactable", Via(&GroupFader::SetInteractable))
      .Field("blocksRaycasts", Via(&GroupFader::SetBlocksRaycasts))
      .Field("ignoreParentGroups", Via(&GroupFader::SetIgnoreParentGroups));
  registry.Register<Mask>("Mask").Field("showMaskGraphic", Via(&Mask::SetShowMaskGraphic));

  auto image = registry.Register<Image>("Image");
  GraphicFields(image)
      .Field("sprite", SetSprite)
      .Field("type", Via(&Image::SetType))
      .Field("fillMethod", Via(&Image::SetFillMethod))
      .Field("fillOrigin", Via(&Image::SetFillOrigin))
      .Field("fillAmount", Via(&Image::SetFillAmount))
      .Field("fillClockwise", Via(&Image::SetFillClockwise))
      .Field("preserveAspect", Via(&Image::SetPreserveAspect))
      .Field("nativeSize", SetNativeSize);
  auto raw = registry.Register<RawImage>("RawImage");
  GraphicFields(raw).Field("texture", SetRawTexture).Field("uvRect", Via(&RawImage::SetUvRect));
  auto label = registry.Register<Label>("Label");
  GraphicFields(label)
      .Field("text", Via(&Label::SetText))
      .Field("fontSize", Via(&Label::SetFontSize))
      .Field("bold", Via(&Label::SetBold))
      .Field("alignment", Via(&Label::SetAlignment))
      .Field("richText", Via(&Label::SetRichText))
      .Field("wrap", Via(&Label::SetWrap))
      .Field("truncate", Via(&Label::SetTruncate))
      .Field("lineSpacing", Via(&Label::SetLineSpacing));
  // ShadowFields takes the kind by non-const reference, so it is given a named variable here.
  auto shadow = registry.Register<Shadow>("Shadow");
  ShadowFields(shadow);
  auto outline = registry.Register<Outline>("Outline");
  ShadowFields(outline);

  auto button = registry.Register<Button>("Button");
  SelectableFields(button).Field("closeControl", Via(&Button::SetCloseControl));
  auto toggle = registry.Register<Toggle>("Toggle");
  // `isOn` and `graphic` may be set in either order, because Toggle shows its graphic again in
  // LateUpdate.
  SelectableFields(toggle).Field("isOn", SetToggleOn).Field("graphic", &Toggle::graphic);
  auto slider = registry.Register<Slider>("Slider");
  SelectableFields(slider)
      .Field("minValue", SetSliderMin)
      .Field("maxValue", SetSliderMax)
      .Field("wholeNumbers", Via(&Slider::SetWholeNumbers))
      .Field("value", SetSliderValue)
      .Field("direction", Via(&Slider::SetDirection))
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
  auto input = registry.Register<InputField>("InputField");
  SelectableFields(input)
      .Field("text", Via(&InputField::SetText))
      .Field("characterLimit", Via(&InputField::SetCharacterLimit))
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder);
  // These bind to data members directly, so a write runs no setter and the view has to pick up the
  // new values itself.
  registry.Register<ScrollView>("ScrollView")
      .Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("movementType", &ScrollView::movementType)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity);

  auto grid = registry.Register<GridLayout>("GridLayout");
  GroupFields(grid)
      .Field("cellSize", &GridLayout::cellSize)
      .Field("spacing", &GridLayout::spacing)
      .Field("startCorner", &GridLayout::startCorner)
      .Field("startAxis", &GridLayout::startAxis)
      .Field("constraint", &GridLayout::constraint)
      .Field("constraintCount", &GridLayout::constraintCount);
  auto vertical = registry.Register<VerticalLayout>("VerticalLayout");
  GroupFields(vertical)
      .Field("spacing", &VerticalLayout::spacing)
      .Field("controlChildWidth", &VerticalLayout::controlChildWidth);
  registry.Register<ContentSizeFitter>("ContentSizeFitter")
      .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit);

  registry.Register<PointerListener>("PointerListener");
  // The position in `texts` is not a field, so a new cycler starts with the first text.
  registry.Register<ClickTextCycler>("ClickTextCycler")
      .Field("target", &ClickTextCycler::target)
      .Field("texts", &ClickTextCycler::texts);
  registry.Register<SceneLink>("SceneLink")
      .Field("button", &SceneLink::button)
      .Field("scene", &SceneLink::scene);
}

}  // namespace engine

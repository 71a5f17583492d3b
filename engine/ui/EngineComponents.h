#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Sprite;

// Registers the engine's component kinds (canvas, widgets, layouts, effects, the pointer
// listener) with their template fields, so scenes and templates can name them. Call once before
// loading a scene; calling again is harmless.
//   Canvas {sortOrder, overrideSorting}  HitTester  GroupFader {alpha, interactable,
//   blocksRaycasts, ignoreParentGroups}  Mask {showMaskGraphic}
//   Image {color, raycastTarget, sprite: "Atlas/name", type, fillMethod, fillOrigin, fillAmount,
//   fillClockwise, preserveAspect, nativeSize: true}  RawImage {color, raycastTarget, texture:
//   asset name, uvRect}  Label {color, raycastTarget, text, fontSize, bold, alignment, richText,
//   wrap, truncate, lineSpacing}  Shadow, Outline {effectColor, effectDistance, useGraphicAlpha}
//   Button {interactable, targetGraphic, normalColor, pressedColor, disabledColor,
//   closeControl}  Toggle {... isOn, graphic}  Slider {... minValue, maxValue, wholeNumbers,
//   value, direction, fillRect, handleRect}  InputField {... text, characterLimit,
//   textComponent, placeholder}  ScrollView {content, viewport, horizontal, vertical,
//   movementType, elasticity, inertia, decelerationRate, scrollSensitivity}  GridLayout {padding,
//   childAlignment, cellSize, spacing, startCorner, startAxis, constraint, constraintCount}
//   VerticalLayout {padding, childAlignment, spacing, controlChildWidth}  ContentSizeFitter
//   {horizontalFit, verticalFit}  PointerListener  ClickTextCycler {target, texts}
void RegisterEngineComponents();

// Reads a template's sprite field ("Atlas/name", or null for none) into `out`; an error text,
// empty on success (`out` is then set).
std::string ReadSpriteField(const nlohmann::json& value, std::shared_ptr<const Sprite>& out);

}  // namespace engine

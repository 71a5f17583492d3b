#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the input widgets with their template fields:
//   MultiEventButton {interactable, targetGraphic, normalColor, pressedColor, disabledColor,
//   closeControl, m_doubleClickInterval}  VantorButton {... as a button}  UGUIEventListener
//   EventTransmitter {scrolls: child paths of scroll views}  CoolButton {cool_down_time,
//   mask_image}
void RegisterWidgetComponents(engine::ComponentRegistry& registry);

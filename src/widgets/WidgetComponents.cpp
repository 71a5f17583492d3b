/*
 * Hands the component registry the widget types under the names given here, each with the fields
 * that can be set on it from data. A field is bound either straight to a data member or, through
 * engine::Via, to a setter that the widget inherits from its base class.
 */
#include "widgets/WidgetComponents.h"

#include "engine/template/ComponentRegistry.h"
#include "engine/ui/WidgetFields.h"
#include "widgets/CoolButton.h"
#include "widgets/EventTransmitter.h"
#include "widgets/LangText.h"
#include "widgets/MultiEventButton.h"
#include "widgets/UGUIEventListener.h"
#include "widgets/VantorButton.h"

void RegisterWidgetComponents(engine::ComponentRegistry& registry) {
  using engine::Button;
  auto multi = registry.Register<MultiEventButton>("MultiEventButton");
  // closeControl goes through Button's setter, while the double-click interval is bound directly
  // to the widget's own member.
  engine::SelectableFields(multi)
      .Field("closeControl", engine::Via<Button>(&Button::SetCloseControl))
      .Field("m_doubleClickInterval", &MultiEventButton::m_doubleClickInterval);
  auto vantor = registry.Register<VantorButton>("VantorButton");
  engine::SelectableFields(vantor).Field("closeControl",
                                         engine::Via<Button>(&Button::SetCloseControl));
  registry.Register<UGUIEventListener>("UGUIEventListener");
  registry.Register<EventTransmitter>("EventTransmitter")
      .Field("scrolls", &EventTransmitter::scrolls);
  registry.Register<LangText>("LangText").Field("key", &LangText::key);
  registry.Register<CoolButton>("CoolButton")
      .Field("cool_down_time", &CoolButton::cool_down_time)
      .Field("mask_image", &CoolButton::mask_image);
}

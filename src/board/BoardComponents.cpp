/*
 * Registers the board's component kinds, with one helper for the tiles so that NumberItem and
 * DollarItem offer templates the same three BaseItem fields.
 */
#include "board/BoardComponents.h"

#include "board/CellFocus.h"
#include "board/DollarItem.h"
#include "board/HitReceiver.h"
#include "board/NumberItem.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/WidgetFields.h"

namespace {

// The fields belong to BaseItem but the registration is for T, so each member pointer goes through
// engine::Member<T> first.
template <class T>
void RegisterItemKind(engine::ComponentRegistry& registry, const char* name) {
  registry.Register<T>(name)
      .Field("bgImg", engine::Member<T>(&BaseItem::bgImg))
      .Field("textName", engine::Member<T>(&BaseItem::textName))
      .Field("rectTran", engine::Member<T>(&BaseItem::rectTran));
}

}  // namespace

void RegisterBoardComponents(engine::ComponentRegistry& registry) {
  RegisterItemKind<NumberItem>(registry, "NumberItem");
  RegisterItemKind<DollarItem>(registry, "DollarItem");
  auto catcher = registry.Register<HitReceiver>("HitReceiver");
  engine::GraphicFields(catcher).Field("m_needDisplay", &HitReceiver::m_needDisplay);
  registry.Register<CellFocus>("CellFocus");
}

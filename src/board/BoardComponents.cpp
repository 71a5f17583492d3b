#include "board/BoardComponents.h"

#include "board/CellFocus.h"
#include "board/DollarItem.h"
#include "board/HitReceiver.h"
#include "board/NumberItem.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/WidgetFields.h"
#include "screens/GamePanel.h"

namespace {

template <class T>
void RegisterItemKind(engine::ComponentRegistry& registry, const char* name) {
  registry.Register<T>(name)
      .Field("bgImg", engine::Member<T>(&BaseItem::bgImg))
      .Field("textName", engine::Member<T>(&BaseItem::textName))
      .Field("rectTran", engine::Member<T>(&BaseItem::rectTran));
}

}  // namespace

void RegisterBoardComponents(engine::ComponentRegistry& registry) {
  RegisterWindowKind<GamePanel>(registry, "GamePanel")
      .Field("x", &GamePanel::x)
      .Field("y", &GamePanel::y)
      .Field("initCreateList", &GamePanel::initCreateList)
      .Field("grid", &GamePanel::grid)
      .Field("fingerParent", &GamePanel::fingerParent)
      .Field("fingerTran", &GamePanel::fingerTran)
      .Field("fingerBtn", &GamePanel::fingerBtn)
      .Field("focusTran", &GamePanel::focusTran)
      .Field("markTran", &GamePanel::markTran);
  RegisterItemKind<NumberItem>(registry, "NumberItem");
  RegisterItemKind<DollarItem>(registry, "DollarItem");
  auto catcher = registry.Register<HitReceiver>("HitReceiver");
  engine::GraphicFields(catcher).Field("m_needDisplay", &HitReceiver::m_needDisplay);
  registry.Register<CellFocus>("CellFocus");
}

#include "board/BoardComponents.h"

#include "board/CellFocus.h"
#include "board/DollarItem.h"
#include "board/GamePanel.h"
#include "board/HitReceiver.h"
#include "board/NumberItem.h"
#include "engine/template/ComponentRegistry.h"

namespace {

template <class T>
void RegisterItemKind(engine::ComponentRegistry& registry, const char* name) {
  registry.Register<T>(name)
      .Field("bgImg", static_cast<engine::Handle<engine::Image> T::*>(&T::bgImg))
      .Field("textName", static_cast<engine::Handle<engine::Label> T::*>(&T::textName))
      .Field("rectTran", static_cast<engine::Handle<engine::Node> T::*>(&T::rectTran));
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
      .Field("focusTran", &GamePanel::focusTran);
  RegisterItemKind<NumberItem>(registry, "NumberItem");
  RegisterItemKind<DollarItem>(registry, "DollarItem");
  registry.Register<HitReceiver>("HitReceiver").Field("m_needDisplay", &HitReceiver::m_needDisplay);
  registry.Register<CellFocus>("CellFocus");
}

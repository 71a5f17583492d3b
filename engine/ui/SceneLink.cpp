/*
 * Routes a button's click and Escape to one scene load: Escape clicks the button, so both run the
 * same handler.
 */
#include "engine/ui/SceneLink.h"

#include "engine/log/Log.h"
#include "engine/object/Node.h"
#include "engine/template/SceneLoad.h"

namespace engine {

void SceneLink::OnCreate() {
  Button* link = button.Get();
  if (link == nullptr) {
    Log::Error("SceneLink: no button on " + GetNode().Name());
    return;
  }
  // The world is looked up at click time; without one the click does nothing.
  link->onClick.Add([this] {
    if (World* world = GetNode().GetWorld())
      SceneLoad::Start(*world, scene);
  });
}

void SceneLink::OnCancel() {
  if (Button* link = button.Get())
    link->Click();
}

}  // namespace engine

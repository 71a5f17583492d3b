/*
 * Leads both the button's click and Escape through one onClick handler, which reads the target
 * scene's name at the click.
 */
#include "ui/SceneBack.h"

#include "engine/log/Log.h"
#include "ui/SceneMgr.h"

void SceneBack::OnCreate() {
  engine::Button* back = button.Get();
  if (back == nullptr) {
    engine::Log::Error("SceneBack: no back button");
    return;
  }
  back->onClick.Add([this] { SceneMgr::Instance().LoadScene(scene); });
}

void SceneBack::OnCancel() {
  if (engine::Button* back = button.Get())
    back->Click();
}

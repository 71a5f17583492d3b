/*
 * Drives a scene change as a chain of callbacks. LoadLevel checks the request and starts the hop
 * to the loading scene; OnLoadingSceneLoaded then starts the hop to m_strNextSceneName, and
 * OnNextSceneLoaded closes the change and runs the caller's callback. Either hop can end in
 * OnLoadFailed instead. m_bLoading stays set throughout, so the name and callback fields serve one
 * change at a time.
 */
#include "ui/SceneMgr.h"

#include <utility>

#include "core/CoroutineMgr.h"
#include "core/EventCenter.h"
#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "engine/template/SceneLoad.h"
#include "engine/template/Template.h"
#include "util/debug/Print.h"

namespace {

void BroadcastProgress(float progress) {
  EventCenter::Broadcast(EventCenterType::OnLoadingProgress, progress);
}

}  // namespace

void SceneMgr::Init() {
  m_strCurSceneName = engine::Template::ActiveSceneName();
}

void SceneMgr::LoadScene(const std::string& strLevelName, Callback onSecenLoaded) {
  LoadLevel(strLevelName, std::move(onSecenLoaded), true);
}

// A change records the scene it leaves, so two completed calls in a row swap between the same two
// scenes.
void SceneMgr::LoadPreScene() {
  if (!m_strPreSceneName.empty())
    LoadLevel(m_strPreSceneName, {}, true);
}

void SceneMgr::LoadLevel(const std::string& strLevelName, Callback onSecenLoaded,
                         bool isDestroyAuto) {
  if (m_bLoading)
    return;
  // A scene may have changed without this manager (a scene's own link to another).
  m_strCurSceneName = engine::Template::ActiveSceneName();
  if (strLevelName == m_strCurSceneName)
    return;
  // An unknown name never leaves the current scene.
  if (!engine::Template::SceneExists(strLevelName)) {
    engine::Log::Error("SceneMgr: the scene \"" + strLevelName + "\" could not be loaded");
    return;
  }
  m_onSceneLoaded = std::move(onSecenLoaded);
  // Copied before m_strPreSceneName is overwritten below: LoadPreScene passes that very field by
  // reference, and the other order would load the current scene again.
  m_strNextSceneName = strLevelName;
  m_bLoading = true;
  m_strPreSceneName = m_strCurSceneName;
  m_bDestroyAuto = isDestroyAuto;
  m_strCurSceneName = m_strLoadSceneName;
  StartHop(m_strLoadSceneName, [this] { OnLoadingSceneLoaded(); }, {});
}

void SceneMgr::StartHop(const std::string& strLevelName, Callback onLoaded,
                        ProgressCallback onProgress) {
  engine::StartRoutine(
      CoroutineMgr::Instance(),
      StartLoadSceneOnEditor(strLevelName, std::move(onLoaded), std::move(onProgress)));
}

void SceneMgr::OnLoadingSceneLoaded() {
  StartHop(
      m_strNextSceneName, [this] { OnNextSceneLoaded(); }, &BroadcastProgress);
}

void SceneMgr::OnNextSceneLoaded() {
  m_bLoading = false;
  m_bRecovering = false;
  BroadcastProgress(1.0f);
  m_strCurSceneName = m_strNextSceneName;
  m_strNextSceneName.clear();
  // The callback is moved out of the field and m_bLoading is already clear, so it may request
  // another scene without its new callback being lost.
  if (Callback done = std::exchange(m_onSceneLoaded, {}))
    done();
}

void SceneMgr::OnLoadFailed(const std::string& strLevelName) {
  engine::Log::Error("SceneMgr: the scene \"" + strLevelName + "\" could not be loaded");
  // Dropped first, because a successful return to the previous scene also ends in
  // OnNextSceneLoaded, which would run it.
  m_onSceneLoaded = {};
  const bool inLoadingScene = engine::Template::ActiveSceneName() == m_strLoadSceneName;
  // A failure inside the loading scene means the second hop failed, so the previous scene is
  // loaded instead. m_bRecovering allows this once; if that scene fails too, the change ends where
  // it stands.
  if (inLoadingScene && !m_bRecovering && !m_strPreSceneName.empty()) {
    m_bRecovering = true;
    m_strNextSceneName = m_strPreSceneName;
    OnLoadingSceneLoaded();
    return;
  }
  m_bLoading = false;
  m_bRecovering = false;
  m_strNextSceneName.clear();
  m_strCurSceneName = engine::Template::ActiveSceneName();
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references could dangle after the first co_await.
engine::Routine SceneMgr::StartLoadSceneOnEditor(std::string strLevelName, Callback OnSecenLoaded,
                                                 ProgressCallback OnSceneProgress) {
  const std::shared_ptr<const engine::SceneLoad> load =
      engine::SceneLoad::Start(*engine::World::Current(), strLevelName);
  while (true) {
    if (load->Failed()) {
      OnLoadFailed(strLevelName);
      co_return;
    }
    if (load->IsDone()) {
      if (OnSecenLoaded)
        OnSecenLoaded();
      co_return;
    }
    // Progress 0.5 is reported as 0.5 but 0.9 as 1, so listeners may see 1 while the load is still
    // running.
    const float progress = load->Progress() < 0.9f ? load->Progress() : 1.0f;
    Print::Error(strLevelName + "  fProgressValue == " + std::to_string(progress));
    if (OnSceneProgress)
      OnSceneProgress(progress);
    co_await engine::NextFrame();
  }
}

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/routine/Routine.h"

// Changes the engine scene in two hops: first to the intermediate scene "Loading", then to the
// requested one, broadcasting the second hop's progress as OnLoadingProgress (a float, ending
// with 1). Requests while a change is under way, and for the current scene, are ignored.
// The loading routines run on CoroutineMgr.
//
// A scene that cannot be loaded is logged by name and leaves a usable scene: an unknown name
// changes nothing; a scene that fails to build goes back from "Loading" to the previous scene.
// The caller's callback then never runs.
class SceneMgr : public Singleton<SceneMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Part<SceneMgr> Game::*kInGame = &Game::scenes;

  using Callback = std::function<void()>;
  using ProgressCallback = std::function<void(float)>;

  static constexpr const char* m_strLoadSceneName = "Loading";

  void Init() override;

  void LoadScene(const std::string& strLevelName, Callback onSecenLoaded = {});
  // Back to the scene that was current before the last change, again through "Loading".
  void LoadPreScene();

  bool IsLoading() const { return m_bLoading; }
  // "Loading" while a change is under way.
  const std::string& CurSceneName() const { return m_strCurSceneName; }
  const std::string& PreSceneName() const { return m_strPreSceneName; }

 private:
  void LoadLevel(const std::string& strLevelName, Callback onSecenLoaded,
                 bool isDestroyAuto = true);
  // The routine of one hop: loads the scene asynchronously, reporting its progress each frame
  // (engine progress below 0.9, else 1), then runs `OnSecenLoaded`.
  engine::Routine StartLoadSceneOnEditor(std::string strLevelName, Callback OnSecenLoaded,
                                         ProgressCallback OnSceneProgress);
  void OnLoadingSceneLoaded();
  void OnNextSceneLoaded();
  void OnLoadFailed(const std::string& strLevelName);
  void StartHop(const std::string& strLevelName, Callback onLoaded, ProgressCallback onProgress);

  Callback m_onSceneLoaded;
  std::string m_strNextSceneName;
  std::string m_strCurSceneName;
  std::string m_strPreSceneName;
  bool m_bLoading = false;
  bool m_bDestroyAuto = true;
  // Set while going back after a failed second hop.
  bool m_bRecovering = false;
};

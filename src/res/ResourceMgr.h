#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "res/Asset.h"
#include "res/Constants.h"
#include "res/LoadAsset.h"

// The single way the game gets its shipped assets. Callers name an asset by a short name; the name
// table "ExportResourceText" ({"keys": [...], "values": [...]}) turns it into a resource path,
// and everything loaded is cached by that path for the rest of the run.
//
// Asynchronous loads complete in this component's per-frame step: each frame it hands the
// finished requests' assets to their listeners, then starts waiting requests while fewer than
// kMaxLoading are in flight. Requests for the same path and kind share one engine load.
// Listener errors are not caught here. Main thread only.
class ResourceMgr : public BehaviourSingleton<ResourceMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<ResourceMgr> Game::*kInGame = &Game::resources;

  static constexpr size_t kMaxLoading = 10000;
  static constexpr const char* kNameTable = "ExportResourceText";

  // Reads the name table; a table that is missing or malformed leaves every name unknown (logged).
  void Init() override;

  // The resource path of an asset name; nothing, with "没有对应资源 name=<name>" on the error log,
  // for a name the table does not list.
  std::optional<std::string> GetAssetPath(std::string_view name) const;

  // Asynchronous load by asset name. A cached path calls `listener` at once, inside this call;
  // otherwise the listener runs in a later frame's step, with nullptr when nothing was found.
  // An unknown name queues nothing and the listener never runs.
  void Load(std::string_view assetName, AssetType assetType, AssetListener listener);
  // Whether an asynchronous load is still loading or waiting to start.
  bool HasPendingLoads() const { return !loadingList.empty() || !waitingQue.empty(); }

  // Synchronous load by asset name. A cached path gives its asset if it is a T, else nullptr.
  // Otherwise the asset is read now; a missing one logs "资源不存在 path=<path>". With `cache`
  // the result is kept, also when nothing was found (later calls then return nullptr silently).
  template <class T>
  std::shared_ptr<T> Load(std::string_view path, bool cache = true) {
    return std::dynamic_pointer_cast<T>(LoadNow(path, T::kType, cache));
  }

  // A new instance of the template named `path`, added under `parent` or, without one, as a root
  // of this manager's world; nullptr, with "从Res中创建游戏对象失败，path=<name>" on the error log,
  // when the template cannot be loaded or built.
  engine::Node* CreateGameObject(std::string_view path, bool cache = true,
                                 engine::Node* parent = nullptr);

  // The cache entry of a resource path (not an asset name), or nullptr.
  std::shared_ptr<Asset> GetAsset(std::string_view assetName) const;
  void ReleaseAsset(std::string_view assetName);
  // Empties the cache and the engine's template cache.
  void ReleaseAll();

  // The sprite `picName` of the atlas named `atlasName`, cached per atlas and name; a missing
  // sprite is cached as nullptr.
  std::shared_ptr<const Sprite> GetSpriteSync(std::string_view picName,
                                              std::string_view atlasName = Constants::MainAtlas);

  void Update() override;

 private:
  template <class V>
  using Dict = std::map<std::string, V, std::less<>>;

  std::shared_ptr<Asset> LoadNow(std::string_view name, AssetType type, bool cache);
  // `assetName` is a resource path here.
  void LoadAsync(const std::string& assetName, AssetType assetType, AssetListener listener);
  void CompleteFinishedLoads();
  void StartWaitingLoads();

  Dict<std::string> namePathDict;
  Dict<std::shared_ptr<Asset>> nameAssetDict;
  std::vector<std::shared_ptr<LoadAsset>> loadingList;
  std::deque<std::shared_ptr<LoadAsset>> waitingQue;
  Dict<Dict<std::shared_ptr<const Sprite>>> picDict;
};

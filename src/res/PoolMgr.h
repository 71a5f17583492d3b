#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/BehaviourSingleton.h"
#include "res/Asset.h"
#include "res/SubPool.h"

// Reuse of scene nodes that come and go all the time (tiles, badges, effects): one sub-pool per
// template name, made on the first request and kept for the rest of the run. Nodes are never
// destroyed here. Main thread only.
class PoolMgr : public BehaviourSingleton<PoolMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<PoolMgr> Game::*kInGame = &Game::pools;

  // A node of the template named `goName`, loaded through ResourceMgr (cached); nullptr when the
  // template is unknown or missing (the loader logs why). A reused node is still under its
  // sub-pool's holder node; a new one is a root of the world.
  engine::Node* Spawn(std::string_view goName);
  // As above, then moved under `parent` keeping its world placement; with `isReset` its local
  // placement becomes scale 1, no rotation, position (anchored position for interface nodes) 0.
  engine::Node* Spawn(std::string_view goName, engine::Node& parent, bool isReset = true);
  // A node of the template, named after it (its path's last part).
  engine::Node* Spawn(const std::shared_ptr<TemplateAsset>& go);

  // Returns a node to the sub-pool of its name; a node whose name has no sub-pool is not touched.
  void UnSpawn(engine::Node& go);

  // The sub-pool of a template name, or nullptr.
  const SubPool* GetSubPool(std::string_view name) const;

 private:
  std::map<std::string, std::unique_ptr<SubPool>, std::less<>> namePoolDict;
};

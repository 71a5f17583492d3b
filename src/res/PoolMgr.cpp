/*
 * Routes spawned and returned nodes to one sub-pool per template name. Spawning by name loads the
 * template, finds or makes its sub-pool and takes a node from it. UnSpawn finds the way back by
 * the node's own name, so a spawned node must not be renamed.
 */
#include "res/PoolMgr.h"

#include "res/ResourceMgr.h"

engine::Node* PoolMgr::Spawn(std::string_view goName) {
  const std::shared_ptr<TemplateAsset> prefab =
      ResourceMgr::Instance().Load<TemplateAsset>(goName, true);
  return prefab != nullptr ? Spawn(prefab) : nullptr;
}

engine::Node* PoolMgr::Spawn(std::string_view goName, engine::Node& parent, bool isReset) {
  engine::Node* go = Spawn(goName);
  if (go == nullptr)
    return nullptr;
  AttachKeepingWorldPlacement(*go, parent);
  if (isReset)
    go->ResetLocalPlacement();
  return go;
}

engine::Node* PoolMgr::Spawn(const std::shared_ptr<TemplateAsset>& go) {
  const std::string name = go->Name();
  auto found = namePoolDict.find(name);
  // The first template seen under a name supplies the sub-pool's nodes; later ones with that name
  // do not replace it.
  if (found == namePoolDict.end())
    found = namePoolDict.emplace(name, std::make_unique<SubPool>(GetNode(), name, go)).first;
  return found->second->Spawn();
}

void PoolMgr::UnSpawn(engine::Node& go) {
  if (const auto found = namePoolDict.find(go.Name()); found != namePoolDict.end())
    found->second->UnSpawn(go);
}

const SubPool* PoolMgr::GetSubPool(std::string_view name) const {
  const auto found = namePoolDict.find(name);
  return found != namePoolDict.end() ? found->second.get() : nullptr;
}

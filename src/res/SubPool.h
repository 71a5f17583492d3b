#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/object/Node.h"
#include "engine/object/Object.h"
#include "res/Asset.h"

// The idle nodes of one template, parked inactive under a holder node.
//
// Identity rule: every node the sub-pool makes is named exactly as its template, and a node is
// returned to the sub-pool of its name, so a pooled node must keep its name while it is out.
class SubPool {
 public:
  // Makes the holder node "<name>Parent" under `root`.
  SubPool(engine::Node& root, std::string name, std::shared_ptr<TemplateAsset> prefab);

  // The oldest idle node, activated, or a new instance added as a root of the world; its IReuse
  // hook runs. Nullptr when the template cannot be built (logged).
  engine::Node* Spawn();
  // Parks the node: queued, under the holder (keeping its world placement), IReuse hook,
  // deactivated. A node already idle here logs "发生错误，已经在池子里面了！！！！" and stays as it
  // is.
  void UnSpawn(engine::Node& go);

  const std::string& Name() const { return name_; }
  size_t IdleCount() const { return goPoolList.size(); }

  // Oldest first.
  std::deque<engine::Handle<engine::Node>> goPoolList;
  engine::Handle<engine::Node> transform;
  std::shared_ptr<TemplateAsset> goPrefab;

 private:
  std::string name_;
};

// Moves `node` under `parent` so that its place, rotation and scale in the world stay as they were.
void AttachKeepingWorldPlacement(engine::Node& node, engine::Node& parent);

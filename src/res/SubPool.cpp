/*
 * Keeps one template's idle nodes in a first-in, first-out list and builds a new node when none is
 * left. Spawn activates a reused node before telling its IReuse component, while UnSpawn tells it
 * before deactivating the node. Idle nodes are parked under a holder node made in the constructor.
 */
#include "res/SubPool.h"

#include <algorithm>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "res/IReuse.h"

namespace {

IReuse* ReuseOf(const engine::Node& node) {
  return node.GetComponent<IReuse>();
}

}  // namespace

void AttachKeepingWorldPlacement(engine::Node& node, engine::Node& parent) {
  // Has to be read before SetParent, which changes what the node's placement is relative to.
  const glm::mat4 world = node.WorldMatrix();
  node.SetParent(&parent);
  // With unrotated, unscaled nodes, a parent at x = 10 and a node at world x = 12 give a local x
  // of 2.
  const glm::mat4 local = glm::inverse(parent.WorldMatrix()) * world;
  glm::vec3 scale(1.0f);
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 position(0.0f);
  glm::vec3 skew(0.0f);
  glm::vec4 perspective(0.0f);
  // A degenerate placement (a zero scale somewhere) cannot be kept; the local one stays.
  if (!glm::decompose(local, scale, rotation, position, skew, perspective))
    return;
  node.SetLocalScale(scale);
  node.SetLocalRotation(rotation);
  node.SetLocalPosition(position);
}

SubPool::SubPool(engine::Node& root, std::string name, std::shared_ptr<TemplateAsset> prefab)
    : goPrefab(std::move(prefab)), name_(std::move(name)) {
  transform = root.CreateChild(name_ + "Parent");
}

engine::Node* SubPool::Spawn() {
  engine::Node* go = nullptr;
  // Handles whose node no longer exists yield null and are discarded on the way to a usable one.
  while (go == nullptr && !goPoolList.empty()) {
    go = goPoolList.front().Get();
    goPoolList.pop_front();
  }
  if (go != nullptr) {
    go->SetActive(true);
  } else {
    std::unique_ptr<engine::Node> made = goPrefab->Instantiate();
    if (made == nullptr)
      return nullptr;
    // PoolMgr::UnSpawn finds the sub-pool by this name.
    made->SetName(name_);
    engine::Node* holder = transform.Get();
    engine::World* world = holder != nullptr ? holder->GetWorld() : engine::World::Current();
    go = world->AddRoot(std::move(made));
  }
  if (IReuse* reuse = ReuseOf(*go))
    reuse->Spawn();
  return go;
}

void SubPool::UnSpawn(engine::Node& go) {
  const engine::Handle<engine::Node> handle(&go);
  // A node listed twice could be handed to two callers at once.
  if (std::find(goPoolList.begin(), goPoolList.end(), handle) != goPoolList.end()) {
    engine::Log::Error("发生错误，已经在池子里面了！！！！");
    return;
  }
  goPoolList.push_back(handle);
  if (engine::Node* holder = transform.Get())
    AttachKeepingWorldPlacement(go, *holder);
  if (IReuse* reuse = ReuseOf(go))
    reuse->Unspawn();
  go.SetActive(false);
}

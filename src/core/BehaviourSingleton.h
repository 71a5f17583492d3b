#pragma once

#include <string>
#include <typeinfo>

#include "engine/object/Component.h"
#include "engine/object/KindNames.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"

// What every component manager shares: the start-up node that hosts them.
class BehaviourSingletonBase : public engine::Component {
 public:
  // The node of the start-up component; each manager lives on a child named after its class.
  // The start-up component sets it before any manager is used; tests set a stand-in.
  static void SetStartupNode(engine::Node* node);
  static engine::Node* StartupNode();

 protected:
  // The node to put a new manager's node under: the start-up node. Without one, a new root
  // "Managers" of the running world, kept across scenes, becomes it (with a warning). An app must
  // be running.
  static engine::Node& HostFor(const std::string& className);
};

// The base of every component manager: one live T component (T derives from
// BehaviourSingleton<T>), on a node named exactly as the class under the start-up node, made on
// first access. A manager whose node was destroyed counts as none: the next access makes a new
// node and calls Init again. Main thread only.
//
//   class DelayMgr : public BehaviourSingleton<DelayMgr> { ... };
//   DelayMgr::Instance().DelayCallFunc(0.5f, [] { ... });
template <class T>
class BehaviourSingleton : public BehaviourSingletonBase {
 public:
  // Adopts the T on the start-up node's child named after the class, or makes that child and
  // its T; stores it, then calls its Init (so an Init that reads Instance does not recurse).
  static T& Instance() {
    if (T* live = instance.Get())
      return *live;
    const std::string name = engine::KindNames::Of(typeid(T));
    engine::Node& host = HostFor(name);
    T* found = nullptr;
    if (engine::Node* child = host.Find(name))
      found = child->GetComponent<T>();
    if (found == nullptr)
      found = host.CreateChild(name)->template AddComponent<T>();
    instance = found;
    found->Init();
    return *found;
  }

  static void Create() { Instance(); }

  // The live instance, or null; never makes one.
  static T* Existing() { return instance.Get(); }

  virtual void Init() {}

 protected:
  BehaviourSingleton() = default;

 private:
  static inline engine::Handle<T> instance;
};

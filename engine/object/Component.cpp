/*
 * Keeps a component's callbacks in step with its enabled flag and its node's place in the active
 * hierarchy, and finds its kind name. Changes of state go through Refresh, which compares the
 * wanted state with `live_` and calls only what is due.
 */
#include "engine/object/Component.h"

#include "engine/app/Context.h"
#include "engine/app/TypeName.h"
#include "engine/object/KindNames.h"
#include "engine/object/Node.h"
#include "engine/object/World.h"

namespace engine {
void KindNames::Set(std::type_index type, std::string name) {
  Context& context = Context::Running();
  context.MakeSetup(context.kindNames).names[type] = std::move(name);
}

std::string KindNames::Of(const std::type_info& type) {
  if (const Context* context = Context::Current()) {
    if (const KindNameTable* table = context->kindNames.Get()) {
      if (auto it = table->names.find(type); it != table->names.end())
        return it->second;
    }
  }
  std::string name = TypeName(type);
  // Keeps what follows the last "::", so "game::ui::Panel" gives "Panel".
  if (auto colon = name.rfind("::"); colon != std::string::npos)
    name = name.substr(colon + 2);
  return name;
}

Component::~Component() = default;

std::string_view Component::KindName() const {
  // Looked up once, so a name registered later does not reach this component.
  if (kindName_.empty())
    kindName_ = KindNames::Of(typeid(*this));
  return kindName_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled)
    return;
  enabled_ = enabled;
  Refresh();
}

void Component::FixedUpdate() {
  emptyCallbacks_ |= kEmptyFixedUpdate;
}

void Component::Update() {
  emptyCallbacks_ |= kEmptyUpdate;
}

void Component::LateUpdate() {
  emptyCallbacks_ |= kEmptyLateUpdate;
}

bool Component::IsActiveAndEnabled() const {
  return live_;
}

void Component::Refresh() {
  if (destroying_ || node_ == nullptr)
    return;
  CallScope running(*this);
  if (node_->ActiveInHierarchy() && !created_) {
    // Set before OnCreate, so a nested Refresh does not create twice. OnCreate runs even for a
    // disabled component.
    created_ = true;
    node_->GetWorld()->Register(this);
    OnCreate();
    if (destroying_)
      return;
  }
  // Worked out after OnCreate, which may itself have disabled the component.
  const bool shouldLive = enabled_ && node_->ActiveInHierarchy();
  if (shouldLive && !live_) {
    // Set before OnEnable, so disabling from inside it still brings OnDisable.
    live_ = true;
    if (World* world = node_->GetWorld())
      world->Track(*this);
    OnEnable();
  } else if (!shouldLive && live_) {
    live_ = false;
    if (World* world = node_->GetWorld())
      world->Track(*this);
    OnDisable();
  }
}

}  // namespace engine

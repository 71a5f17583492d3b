#include "engine/app/Context.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Process-wide by its nature: which game's state the static calls reach.
Context* g_context = nullptr;

}  // namespace

Context::Context()
    : random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

Context::~Context() {
  EndApplication();
  // Made current while its parts end, so what they save reaches this context's store; the last
  // made ends first, so it may still reach those made before it.
  Context* previous = g_context;
  g_context = this;
  order_.EndAll();
  g_context = previous == this ? nullptr : previous;
}

void Context::TakeSetupFrom(const Context& base) {
  dataDir = base.dataDir;
  assetsDir = base.assetsDir;
  generatedAssetsDir = base.generatedAssetsDir;
  random = base.random;
  environmentPrefix = base.environmentPrefix;
  kindNames.CopyFrom(order_, base.kindNames);
  components.CopyFrom(order_, base.components);
  stateBehaviours.CopyFrom(order_, base.stateBehaviours);
}

void Context::EndApplication() {
  if (application_ == nullptr)
    return;
  // Made current while it ends, so the application's last saves reach this context's store;
  // still found while it ends, so its parts that end may reach it and not make a new one.
  CurrentContext ending(*this);
  application_.get_deleter()(application_.get());
  application_.release();
  applicationType_ = nullptr;
}

void Context::CheckApplication(const std::type_info& type) const {
  if (applicationType_ != nullptr && *applicationType_ != type) {
    Log::Error(std::string("this context's application is a ") + applicationType_->name() +
               ", not a " + type.name());
    std::abort();
  }
}

Context* Context::Current() {
  return g_context;
}

void Context::SetCurrent(Context* context) {
  g_context = context;
}

Context& Context::Running() {
  if (g_context == nullptr) {
    Log::Error("no engine context is current: this call needs a running app");
    std::abort();
  }
  return *g_context;
}

}  // namespace engine

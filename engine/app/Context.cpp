#include "engine/app/Context.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The one process-wide pointer: which game's state the static calls reach.
Context* g_context = nullptr;

}  // namespace

Context::~Context() {
  EndApplication();
  // The last made ends first; a part ending may still reach those made before it.
  while (!made_.empty()) {
    Made last = std::move(made_.back());
    made_.pop_back();
    last.holder.reset();
    parts_[last.id] = nullptr;
  }
  if (g_context == this)
    g_context = nullptr;
}

void Context::EndApplication() {
  if (application_ == nullptr)
    return;
  // Made current while it ends, so the application's last saves reach this context's store;
  // still found while it ends, so its parts that end may reach it and not make a new one.
  Context* previous = g_context;
  g_context = this;
  application_.get_deleter()(application_.get());
  application_.release();
  applicationType_ = nullptr;
  g_context = previous;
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

size_t Context::NextId() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Context::Keep(size_t id, void* part, std::unique_ptr<Holder> holder) {
  if (parts_.size() <= id)
    parts_.resize(id + 1, nullptr);
  parts_[id] = part;
  if (holder)
    made_.push_back({id, std::move(holder)});
}

}  // namespace engine

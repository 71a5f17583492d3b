/*
 * Compares listeners and words the two error lines that Deliver can log. The comparisons work
 * through the type-erased target, so they need no knowledge of the listener's kind or parameters.
 * An absent listener has no target, which each function that reads one tests first.
 */
#include "core/EventListener.h"

#include <string>

#include "engine/app/TypeName.h"
#include "engine/log/Log.h"

bool EventListener::operator==(const EventListener& other) const {
  if (target_ == nullptr || other.target_ == nullptr)
    return target_ == other.target_;
  const Target& mine = *target_;
  const Target& theirs = *other.target_;
  // The order matters: SameHandler casts `theirs` to its own type without a check, so the typeid
  // test has to succeed before it runs.
  return receiver_ == other.receiver_ && typeid(mine) == typeid(theirs) && mine.SameHandler(theirs);
}

bool EventListener::SameArguments(const EventListener& other) const {
  return target_ != nullptr && other.target_ != nullptr &&
         target_->Arguments() == other.target_->Arguments();
}

std::string EventListener::ArgumentsText() const {
  return target_ == nullptr ? std::string("absent") : engine::TypeName(target_->Arguments());
}

void EventListener::ReportCastError(std::string_view bus, const std::string& id,
                                    const std::string& listenerArguments,
                                    const std::type_info& passed) {
  engine::Log::Error(std::string(bus) + ".Broadcast(" + id + "): cast error: the listener takes " +
                     listenerArguments + ", the broadcast passes " + engine::TypeName(passed));
}

void EventListener::ReportFailure(std::string_view bus, const std::string& id,
                                  std::string_view what) {
  engine::Log::Error(std::string(bus) + ".Broadcast(" + id +
                     "): a listener failed: " + std::string(what));
}

#include "engine/render/Background.h"

#include "engine/app/Context.h"

namespace engine {
namespace {

struct BackgroundPart {
  BackgroundColor color;
};

}  // namespace

BackgroundColor Background() {
  const Context* context = Context::Current();
  const BackgroundPart* part = context != nullptr ? context->Find<BackgroundPart>() : nullptr;
  return part != nullptr ? part->color : BackgroundColor{};
}

void SetBackground(Context& context, BackgroundColor color) {
  context.Get<BackgroundPart>().color = color;
}

}  // namespace engine

#include "engine/render/Background.h"

#include "engine/app/Context.h"

namespace engine {

// The game's background colour, as a part of its context.
struct BackgroundState {
  BackgroundColor color;
};

BackgroundColor Background() {
  const Context* context = Context::Current();
  const BackgroundState* part = context != nullptr ? context->background.Get() : nullptr;
  return part != nullptr ? part->color : BackgroundColor{};
}

void SetBackground(Context& context, BackgroundColor color) {
  context.Make(context.background).color = color;
}

}  // namespace engine

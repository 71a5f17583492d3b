/*
 * Drives the UI through two app hooks: the input phase handles events and the render phase lays
 * out and, when frames are shown, prepares the draw items. The `prepared_` flag links them to
 * Draw, which does the layout and preparation itself when no prepared frame is at hand.
 */
#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {
Ui::Ui(App& app) : app_(app), events_(app.GetWorld()) {
  app_.GetContext().ui.Lend(*this);
  inputHook_ = app_.AddHook(App::Phase::Input, [this] {
    prepared_ = false;
    events_.Process();
  });
  renderHook_ = app_.AddHook(App::Phase::Render, [this] { RenderPhase(); });
}

Ui::~Ui() {
  // Both hooks capture `this`, so they must go before the object does.
  app_.RemoveHook(inputHook_);
  app_.RemoveHook(renderHook_);
  app_.GetContext().ui.GiveBack(*this);
}

Ui* Ui::Current() {
  const Context* context = Context::Current();
  return context != nullptr ? context->ui.Get() : nullptr;
}

void Ui::RenderPhase() {
  LayoutPass::Run();
  if (showsFrames_) {
    // Only ever raised here, so a later unchanged frame does not wipe out an earlier change.
    if (PrepareFrame())
      frameChanged_ = true;
    prepared_ = true;
  }
}

bool Ui::PrepareFrame() {
  drawList_.Collect(app_.GetWorld());
  renderItems_.clear();
  drawList_.AppendRenderItems(renderItems_);
  return renderer_.Prepare(renderItems_, events_.FocusRect());
}

bool Ui::Hidden(const Node& node) const {
  if (!showsFrames_)
    return false;
  std::vector<Graphic*> graphics;
  node.GetComponentsInChildren(graphics);
  // The empty check matters because all_of is true for an empty list; a node without graphics is
  // not hidden. Disabled graphics count as hidden.
  return !graphics.empty() && std::all_of(graphics.begin(), graphics.end(), [&](Graphic* g) {
    return !g->Enabled() || renderer_.Hidden(static_cast<uint64_t>(g->InstanceId()));
  });
}

void Ui::Draw(SDL_Renderer* renderer) {
  // A window's frame was laid out and prepared in its render phase; a screenshot's may not be.
  if (!prepared_) {
    LayoutPass::Run();
    PrepareFrame();
  }
  renderer_.Draw(renderer);
}

void Ui::Draw(Picture& picture) {
  // Every item is drawn at the picture's scale, text rasterised at it (the fonts are shared: set
  // each time).
  const float scale = static_cast<float>(picture.Height()) / kDesignCanvasSize.y;
  if (renderer_.OutputWidth() != picture.Width() || renderer_.OutputHeight() != picture.Height() ||
      Font::RasterScale() != scale) {
    renderer_.SetOutputSize(picture.Width(), picture.Height());
    Font::SetRasterScale(scale);
    // Items prepared for another size or text scale cannot be reused.
    prepared_ = false;
  }
  if (!prepared_) {
    LayoutPass::Run();
    PrepareFrame();
  }
  picture.Redraw(renderer_);
}

}  // namespace engine

/*
 * Passes frame requests to the current app and does nothing when there is none.
 */
#include "widgets/FrameRequest.h"

#include "engine/loop/App.h"

void RequestNextFrame() {
  if (engine::App* app = engine::App::Current())
    app->RequestFrame();
}

void RequestFrameIn(double seconds) {
  if (engine::App* app = engine::App::Current())
    app->RequestFrameAfterGameTime(seconds);
}

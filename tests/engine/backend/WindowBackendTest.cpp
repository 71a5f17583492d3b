/*
 * Puts made-up key events into SDL's queue and checks which ones a WindowBackend passes on from
 * PollEvents, then checks the line it logs about its way of drawing. Both tests open a window, so
 * SDL needs a video driver that works where they run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SDL.h"
#include "engine/backend/WindowBackend.h"
#include "engine/log/Log.h"

namespace {

using engine::BackendEvent;
using engine::Key;

void PushKeyDown(SDL_Keycode sym, bool repeat) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = sym;
  SDL_PushEvent(&event);
}

std::vector<Key> Keys(const std::vector<BackendEvent>& events) {
  std::vector<Key> keys;
  for (const BackendEvent& event : events) {
    if (event.type == BackendEvent::Type::Key)
      keys.push_back(event.key);
  }
  return keys;
}

TEST(WindowBackendTest, AHeldKeyRepeatsOnlyWhereRepeatingMovesOrErases) {
  std::string error;
  std::unique_ptr<engine::WindowBackend> window =
      engine::WindowBackend::Open("keys", std::nullopt, error);
  ASSERT_NE(window, nullptr) << error;
  // Empties the queue of whatever opening the window put there.
  window->PollEvents();
  // Each key goes down once and repeats twice. Enter, Space and Escape must arrive once, Down and
  // Backspace three times.
  for (const SDL_Keycode sym : {SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE, SDLK_DOWN, SDLK_BACKSPACE}) {
    PushKeyDown(sym, false);
    PushKeyDown(sym, true);
    PushKeyDown(sym, true);
  }
  EXPECT_EQ(Keys(window->PollEvents()),
            (std::vector<Key>{Key::Enter, Key::Space, Key::Escape, Key::Down, Key::Down, Key::Down,
                              Key::Backspace, Key::Backspace, Key::Backspace}));
}

TEST(WindowBackendTest, TheVerboseLineNamesTheWayFramesAreDrawn) {
  // Must come before Open, which picks the way of drawing.
  SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
  engine::LogCapture log;
  std::string error;
  std::unique_ptr<engine::WindowBackend> window =
      engine::WindowBackend::Open("path", std::nullopt, error);
  // Reset ahead of the assertion, which leaves the test at once when it fails.
  SDL_setenv("SDL_RENDER_DRIVER", "", 1);
  ASSERT_NE(window, nullptr) << error;
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text,
            "drawing through the window's framebuffer (SDL_RENDER_DRIVER=software)");
}

}  // namespace

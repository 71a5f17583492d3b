#pragma once

// An idle window sleeps until input or a frame request, so whatever animates asks for its
// frames while it runs.
// The next frame, as soon as the loop can.
void RequestNextFrame();
// A frame once `seconds` of game time have passed.
void RequestFrameIn(double seconds);

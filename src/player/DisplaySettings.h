#pragma once

// The player's display setting, kept in the profile (isFullScreen, saved with it): whether the
// window fills the screen. The app holds the live value; whatever switches it (the settings'
// toggle, F11, Alt+Enter) is written back here.
class DisplaySettings {
 public:
  // The profile's setting to the app; at start.
  static void Apply();
  // Keeps a change of the app's full screen in the profile.
  static void Remember(bool isFullScreen);
};

/*
 * Copies the full-screen flag between the profile and the running app; without an app, Apply does
 * nothing.
 */
#include "player/DisplaySettings.h"

#include "engine/loop/App.h"
#include "player/DataMgr.h"

void DisplaySettings::Apply() {
  if (engine::App* app = engine::App::Current())
    app->SetFullscreen(DataMgr::Instance().playerInfo.isFullScreen);
}

void DisplaySettings::Remember(bool isFullScreen) {
  DataMgr::Instance().playerInfo.isFullScreen = isFullScreen;
}

/*
 * Starts one engine text load and parses its bytes on completion.
 */
#include "res/LoadAsset.h"

#include <optional>

#include "engine/assets/Assets.h"

void LoadAsset::Start() {
  Request = std::make_shared<PendingLoad>();
  // The callback captures copies, not this, so it may outlive the request.
  engine::Assets::LoadTextAsync(AssetName, [request = Request, type = AssetType,
                                            path = AssetName](std::optional<std::string> bytes) {
    request->asset = ReadAsset(type, path, std::move(bytes));
    request->done = true;
  });
}

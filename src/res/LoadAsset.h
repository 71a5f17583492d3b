#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "res/Asset.h"

// Called with a loaded asset, or with nullptr when the load found nothing.
using AssetListener = std::function<void(const std::shared_ptr<Asset>&)>;

// The engine's side of one asynchronous load: set when the engine completes it.
struct PendingLoad {
  bool done = false;
  std::shared_ptr<Asset> asset;
};

// One asynchronous request of the resource loader: a resource path and kind, and the listeners
// that share its one engine load.
class LoadAsset {
 public:
  LoadAsset(std::string path, ::AssetType type) : AssetName(std::move(path)), AssetType(type) {}

  // Starts the engine's asynchronous load; it completes on a later frame.
  void Start();
  // True once the engine's load has finished; false before it has started.
  bool IsDone() const { return Request != nullptr && Request->done; }
  // The loaded asset; nullptr before the load has finished or when it found nothing.
  std::shared_ptr<Asset> GetAsset() const { return Request != nullptr ? Request->asset : nullptr; }

  std::string AssetName;
  ::AssetType AssetType;
  // Null until Start.
  std::shared_ptr<PendingLoad> Request;
  // In the order they joined.
  std::vector<AssetListener> Listeners;
};

/*
 * Resolves asset names to paths and serves assets from one cache keyed by path, loading on a miss
 * either at once or through a queue. An asynchronous request goes from waitingQue to loadingList,
 * and its result then goes into the cache and out to the listeners. Init has to fill the name
 * table before names resolve. Sprites have a second cache, keyed by atlas and sprite name.
 */
#include "res/ResourceMgr.h"

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "engine/template/Template.h"
#include "util/text/Serialization.h"

namespace {

// Adds the listener to the first request of the list for the same path and kind, if any.
template <class List>
bool Join(List& requests, const std::string& path, AssetType type, AssetListener& listener) {
  for (const std::shared_ptr<LoadAsset>& request : requests) {
    if (request->AssetName == path && request->AssetType == type) {
      // The listener is moved from only on a match, so after a false result the caller can still
      // use it.
      request->Listeners.push_back(std::move(listener));
      return true;
    }
  }
  return false;
}

}  // namespace

void ResourceMgr::Init() {
  const std::optional<std::string> text = engine::Assets::LoadText(kNameTable);
  if (!text)
    return;
  std::string error;
  auto table = Serialization<std::string, std::string>::FromJson(*text, &error);
  if (!table) {
    engine::Log::Error(std::string(kNameTable) + ": " + error);
    return;
  }
  // Cleared only once the new table has parsed, so a failed read leaves the earlier entries in
  // place.
  namePathDict.clear();
  for (auto& [name, path] : table->target)
    namePathDict.emplace(name, std::move(path));
}

std::optional<std::string> ResourceMgr::GetAssetPath(std::string_view name) const {
  const auto found = namePathDict.find(name);
  if (found == namePathDict.end()) {
    engine::Log::Error("没有对应资源 name=" + std::string(name));
    return std::nullopt;
  }
  return found->second;
}

void ResourceMgr::Load(std::string_view assetName, AssetType assetType, AssetListener listener) {
  const std::optional<std::string> path = GetAssetPath(assetName);
  if (!path)
    return;
  // The requested kind is not compared on a hit: the listener gets whatever the path has cached,
  // including nullptr from an earlier miss, and has to check the type itself, as SoundMgr::PlayBg
  // does.
  if (const auto cached = nameAssetDict.find(*path); cached != nameAssetDict.end()) {
    if (listener)
      listener(cached->second);
    return;
  }
  LoadAsync(*path, assetType, std::move(listener));
}

void ResourceMgr::LoadAsync(const std::string& assetName, AssetType assetType,
                            AssetListener listener) {
  // The || stops at the first list that takes the listener, so it is registered once. A request
  // already in flight can still be joined because listeners are called only on completion.
  if (Join(loadingList, assetName, assetType, listener) ||
      Join(waitingQue, assetName, assetType, listener)) {
    return;
  }
  auto request = std::make_shared<LoadAsset>(assetName, assetType);
  request->Listeners.push_back(std::move(listener));
  waitingQue.push_back(std::move(request));
}

std::shared_ptr<Asset> ResourceMgr::LoadNow(std::string_view name, AssetType type, bool cache) {
  const std::optional<std::string> path = GetAssetPath(name);
  if (!path)
    return nullptr;
  if (const auto cached = nameAssetDict.find(*path); cached != nameAssetDict.end()) {
    const std::shared_ptr<Asset>& asset = cached->second;
    // A path cached as another kind is not read again: after a text load of a path, asking for a
    // template there gives nullptr.
    return asset != nullptr && asset->Type() == type ? asset : nullptr;
  }
  std::shared_ptr<Asset> asset;
  if (engine::Assets::Exists(*path))
    asset = ReadAsset(type, *path, engine::Assets::LoadText(*path));
  if (asset == nullptr)
    engine::Log::Error("资源不存在 path=" + *path);
  // A failed read is stored as nullptr too, so later calls take the cached branch and do not log
  // again.
  if (cache)
    nameAssetDict[*path] = asset;
  return asset;
}

engine::Node* ResourceMgr::CreateGameObject(std::string_view path, bool cache,
                                            engine::Node* parent) {
  const std::shared_ptr<TemplateAsset> prefab = Load<TemplateAsset>(path, cache);
  std::unique_ptr<engine::Node> node = prefab != nullptr ? prefab->Instantiate() : nullptr;
  if (node == nullptr) {
    engine::Log::Error("从Res中创建游戏对象失败，path=" + std::string(path));
    return nullptr;
  }
  // The parent or the world takes ownership of the node; the caller gets a plain pointer that it
  // must not delete.
  if (parent != nullptr)
    return parent->AddChild(std::move(node));
  return GetNode().GetWorld()->AddRoot(std::move(node));
}

std::shared_ptr<Asset> ResourceMgr::GetAsset(std::string_view assetName) const {
  const auto found = nameAssetDict.find(assetName);
  return found != nameAssetDict.end() ? found->second : nullptr;
}

void ResourceMgr::ReleaseAsset(std::string_view assetName) {
  // Only the cache's share is dropped. Holders of the asset keep it alive, and the next load of
  // this path reads it anew.
  if (const auto found = nameAssetDict.find(assetName); found != nameAssetDict.end())
    nameAssetDict.erase(found);
}

void ResourceMgr::ReleaseAll() {
  nameAssetDict.clear();
  engine::Template::ClearCache();
}

std::shared_ptr<const Sprite> ResourceMgr::GetSpriteSync(std::string_view picName,
                                                         std::string_view atlasName) {
  if (const auto atlas = picDict.find(atlasName); atlas != picDict.end()) {
    // A recorded nullptr counts as a hit, so a missing sprite does not cause another atlas lookup.
    if (const auto sprite = atlas->second.find(picName); sprite != atlas->second.end())
      return sprite->second;
  }
  const std::shared_ptr<SpriteAtlasAsset> atlas = Load<SpriteAtlasAsset>(atlasName, true);
  std::shared_ptr<const Sprite> sprite = atlas != nullptr ? atlas->GetSprite(picName) : nullptr;
  picDict[std::string(atlasName)][std::string(picName)] = sprite;
  return sprite;
}

void ResourceMgr::Update() {
  // Completing first frees places in loadingList that waiting requests can take in the same frame.
  CompleteFinishedLoads();
  StartWaitingLoads();
}

void ResourceMgr::CompleteFinishedLoads() {
  // The request that moves into a finished one's place is looked at on the next frame.
  for (size_t i = 0; i < loadingList.size(); ++i) {
    if (!loadingList[i]->IsDone())
      continue;
    // The request leaves the list before its listeners run. A listener may call Load, and Join
    // could otherwise append to the Listeners vector being iterated. The local share keeps the
    // request alive meanwhile.
    const std::shared_ptr<LoadAsset> done = loadingList[i];
    loadingList.erase(loadingList.begin() + static_cast<std::ptrdiff_t>(i));
    const std::shared_ptr<Asset> asset = done->GetAsset();
    // Cached before the listeners run, so a listener that loads the same path is answered from the
    // cache.
    nameAssetDict[done->AssetName] = asset;
    for (const AssetListener& listener : done->Listeners) {
      if (listener)
        listener(asset);
    }
  }
}

void ResourceMgr::StartWaitingLoads() {
  while (!waitingQue.empty() && loadingList.size() < kMaxLoading) {
    std::shared_ptr<LoadAsset> request = std::move(waitingQue.front());
    waitingQue.pop_front();
    // Listed before it starts, so each pass of the loop counts it: with 9999 in flight one more
    // request starts and the rest wait.
    loadingList.push_back(request);
    request->Start();
  }
}

/*
 * Turns atlas descriptions in JSON into sprites that share one texture, and keeps the parsed
 * atlases in the running app's context. A sprite reference is split into atlas and sprite name,
 * the atlas comes from the cache or is loaded and parsed, and the sprite is then looked up in it.
 * Failed atlases are not cached, so a later request tries again.
 */
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/app/Context.h"
#include "engine/assets/Assets.h"
#include "engine/json/JsonGuard.h"
#include "engine/json/JsonNumber.h"
#include "engine/log/Log.h"

namespace engine {

using AtlasMap = std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>;

// The running app's read atlases by name, as a part of its context.
struct AtlasCache {
  // std::less<> lets a string_view be looked up without building a string.
  AtlasMap atlases;
};

namespace {

using nlohmann::json;

// Outside a running app nothing is kept.
AtlasMap* Cache() {
  Context* context = Context::Current();
  return context != nullptr ? &context->Make(context->atlases).atlases : nullptr;
}

// The array must hold exactly `count` numbers. On failure `out` may be partly filled, so callers
// must not use it.
bool ReadNumbers(const json& value, size_t count, float* out) {
  if (!value.is_array() || value.size() != count)
    return false;
  for (size_t i = 0; i < count; ++i) {
    const std::optional<float> number = JsonNumberAs<float>(value[i]);
    if (!number)
      return false;
    out[i] = *number;
  }
  return true;
}

}  // namespace

// Builds an atlas without touching the atlas cache. One bad sprite rejects the whole atlas, so
// callers get a complete atlas or nullptr.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view atlasName, std::string_view text) {
  const std::string asset = "Atlases/" + std::string(atlasName);
  const auto fail = [&](const std::string& why) {
    Log::Error("atlas " + asset + ": " + why);
    return nullptr;
  };
  std::string problem;
  // A failed parse leaves a null document here; `problem` tells the failure and is tested before
  // the document is used.
  const json doc = ParseJsonWithin(text, kInputJsonLimits, problem).value_or(json());
  if (!problem.empty())
    return fail("malformed JSON (" + problem + ")");
  if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string() ||
      !doc.contains("sprites") || !doc["sprites"].is_array()) {
    return fail("expects {\"texture\": name, \"sprites\": [...]}");
  }
  std::shared_ptr<Texture> texture = Texture::Load(doc["texture"].get<std::string>());
  if (!texture)
    return fail("no texture");
  // A shared_ptr must own the atlas, because GetSprite calls shared_from_this.
  auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
  atlas->name_ = std::string(atlasName);
  atlas->textureName_ = doc["texture"].get<std::string>();
  const glm::vec2 textureSize(static_cast<float>(texture->Width()),
                              static_cast<float>(texture->Height()));
  for (const json& entry : doc["sprites"]) {
    float rect[4] = {};
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        !entry.contains("rect") || !ReadNumbers(entry["rect"], 4, rect)) {
      return fail("a sprite needs \"name\" and \"rect\": [x, y, w, h]");
    }
    // A rectangle may touch the texture's right and bottom edges but not cross them. Empty ones
    // are refused.
    if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 ||
        rect[0] + rect[2] > textureSize.x || rect[1] + rect[3] > textureSize.y) {
      return fail("sprite " + entry["name"].get<std::string>() + " lies outside the texture");
    }
    Sprite sprite;
    sprite.name = entry["name"].get<std::string>();
    sprite.atlasName = atlas->name_;
    sprite.texture = texture;
    // Pixels become fractions of the texture: in one of 256 x 128, the rect [64, 32, 128, 64]
    // gives 0.25, 0.25, 0.75, 0.75.
    sprite.uv = {rect[0] / textureSize.x, rect[1] / textureSize.y,
                 (rect[0] + rect[2]) / textureSize.x, (rect[1] + rect[3]) / textureSize.y};
    sprite.size = {rect[2], rect[3]};
    if (entry.contains("border")) {
      float border[4] = {};
      if (!ReadNumbers(entry["border"], 4, border))
        return fail("sprite " + sprite.name + ": \"border\" expects [l, b, r, t]");
      sprite.border = {border[0], border[1], border[2], border[3]};
    }
    // When two entries share a name, emplace keeps the first and drops the later one.
    atlas->sprites_.emplace(sprite.name, std::move(sprite));
  }
  return atlas;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Find(std::string_view atlasName) {
  // Looking here first saves reading the asset's text again for a cached atlas.
  if (const AtlasMap* cache = Cache()) {
    if (auto it = cache->find(atlasName); it != cache->end())
      return it->second;
  }
  const std::optional<std::string> text = Assets::LoadText("Atlases/" + std::string(atlasName));
  return text ? FromText(atlasName, *text) : nullptr;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::FromText(std::string_view atlasName,
                                                         std::string_view text) {
  AtlasMap* cache = Cache();
  // Checked here as well as in Find, since callers may come straight with a text. For a cached
  // name the given text is ignored, even if it differs.
  if (cache != nullptr) {
    if (auto it = cache->find(atlasName); it != cache->end())
      return it->second;
  }
  std::shared_ptr<SpriteAtlas> atlas = Parse(atlasName, text);
  // Without a running app the caller gets the sole hold on a new atlas, so two calls give two
  // separate atlases.
  if (!atlas || cache == nullptr)
    return atlas;
  return cache->emplace(std::string(atlasName), std::move(atlas)).first->second;
}

std::shared_ptr<const Sprite> SpriteAtlas::FindSprite(std::string_view reference) {
  // The first slash splits the reference, so a sprite name may contain more: "Common/icons/star"
  // asks atlas "Common" for "icons/star".
  const size_t slash = reference.find('/');
  if (slash == std::string_view::npos) {
    Log::Error("sprite \"" + std::string(reference) + "\": expects Atlas/name");
    return nullptr;
  }
  const std::shared_ptr<const SpriteAtlas> atlas = Find(reference.substr(0, slash));
  if (atlas == nullptr)
    return nullptr;
  std::shared_ptr<const Sprite> sprite = atlas->GetSprite(reference.substr(slash + 1));
  if (sprite == nullptr)
    Log::Error("sprite \"" + std::string(reference) + "\": no such sprite");
  return sprite;
}

// Returns a pointer into the map itself, not a copy. It stays valid because map entries do not
// move and sprites_ is filled just once, in Parse.
std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
  auto it = sprites_.find(spriteName);
  if (it == sprites_.end())
    return nullptr;
  // Shares the atlas's ownership: the sprite keeps its atlas alive.
  return std::shared_ptr<const Sprite>(shared_from_this(), &it->second);
}

// Does nothing for an atlas that is not cached, or outside a running app.
void SpriteAtlas::Release(std::string_view atlasName) {
  AtlasMap* cache = Cache();
  if (cache == nullptr)
    return;
  auto it = cache->find(atlasName);
  if (it == cache->end())
    return;
  // Must come before the erase: the texture's name is read from the atlas, which the erase may
  // destroy.
  Texture::Release(it->second->textureName_);
  cache->erase(it);
}

}  // namespace engine

/*
 * Makes typed assets from raw bytes. ReadAsset chooses by kind: text keeps the bytes, a template
 * is parsed to JSON, a sound is decoded, and an atlas goes to the reader the current game holds. A
 * reader set later therefore affects only atlases read after it. A template keeps its parsed tree,
 * from which Instantiate builds nodes and Part cuts smaller templates.
 */
#include "res/Asset.h"

#include <algorithm>

#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/template/Template.h"
#include "game/Game.h"

namespace {

// An engine sprite atlas as the loader's atlas asset.
class EngineAtlasAsset : public SpriteAtlasAsset {
 public:
  explicit EngineAtlasAsset(std::shared_ptr<const engine::SpriteAtlas> atlas)
      : atlas_(std::move(atlas)) {}
  std::shared_ptr<const Sprite> GetSprite(std::string_view name) const override {
    return atlas_->GetSprite(name);
  }

 private:
  std::shared_ptr<const engine::SpriteAtlas> atlas_;
};

std::shared_ptr<SpriteAtlasAsset> ReadEngineAtlas(std::string_view path, std::string bytes) {
  // "Atlas/MainAtlas" gives "MainAtlas". Without a slash the search returns npos, and npos + 1
  // wraps to 0, which keeps the whole path.
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  std::shared_ptr<const engine::SpriteAtlas> atlas = engine::SpriteAtlas::FromText(name, bytes);
  return atlas != nullptr ? std::make_shared<EngineAtlasAsset>(std::move(atlas)) : nullptr;
}

SpriteAtlasAsset::Reader& AtlasReader() {
  // A reference to the game's own slot, so SetReader can assign through it.
  return Game::Current().Made(&Game::atlasReading).reader;
}

}  // namespace

AtlasReading::AtlasReading() : reader(ReadEngineAtlas) {}

Asset::~Asset() = default;

std::unique_ptr<engine::Node> TemplateAsset::Instantiate() const {
  return engine::Template::Build(doc_, path_);
}

std::shared_ptr<TemplateAsset> TemplateAsset::Part(std::string_view childPath) const {
  const nlohmann::json* node = &doc_;
  size_t begin = 0;
  // For "A/B" begin goes 0, 2, 4 and stops past the size of 3. Empty names are skipped, so an
  // empty path gives the whole tree and "A//B" equals "A/B".
  while (begin <= childPath.size()) {
    const size_t slash = std::min(childPath.find('/', begin), childPath.size());
    const std::string_view name = childPath.substr(begin, slash - begin);
    begin = slash + 1;
    if (name.empty())
      continue;
    const auto children = node->find("children");
    if (children == node->end() || !children->is_array())
      return nullptr;
    // The first of several children with the same name wins. The object test comes first because
    // value() throws on anything else.
    const auto child = std::find_if(children->begin(), children->end(), [&](const auto& c) {
      return c.is_object() && c.value("name", std::string()) == name;
    });
    if (child == children->end())
      return nullptr;
    node = &*child;
  }
  // Copies the subtree, so the part does not depend on this template's lifetime.
  return std::make_shared<TemplateAsset>(path_ + "/" + std::string(childPath), *node);
}

void SpriteAtlasAsset::SetReader(Reader reader) {
  // An empty function is replaced here, since calling one would throw in ReadAsset.
  AtlasReader() = reader ? std::move(reader) : Reader(ReadEngineAtlas);
}

const SpriteAtlasAsset::Reader& SpriteAtlasAsset::GetReader() {
  return AtlasReader();
}

std::shared_ptr<Asset> ReadAsset(AssetType type, std::string_view path,
                                 std::optional<std::string> bytes) {
  // Absent bytes give nullptr without a line from here.
  if (!bytes)
    return nullptr;
  switch (type) {
    case AssetType::Text:
      return std::make_shared<TextAsset>(std::move(*bytes));
    case AssetType::Template: {
      std::string problem;
      std::optional<nlohmann::json> doc =
          engine::ParseJsonWithin(*bytes, engine::kInputJsonLimits, problem);
      if (!doc || !doc->is_object()) {
        engine::Log::Error("template " + std::string(path) + ": not a JSON node tree" +
                           (doc ? "" : " (" + problem + ")"));
        return nullptr;
      }
      return std::make_shared<TemplateAsset>(std::string(path), std::move(*doc));
    }
    case AssetType::SpriteAtlas:
      return AtlasReader()(path, std::move(*bytes));
    case AssetType::AudioClip: {
      std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::FromBytes(path, bytes);
      return clip != nullptr ? std::make_shared<AudioClipAsset>(std::move(clip)) : nullptr;
    }
  }
  // Reached only by a number cast to AssetType that matches none of its kinds.
  engine::Log::Error("asset " + std::string(path) + ": unknown asset kind " +
                     std::to_string(static_cast<int>(type)));
  return nullptr;
}

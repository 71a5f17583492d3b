#include "res/Asset.h"

#include "engine/log/Log.h"
#include "engine/template/Template.h"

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
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  std::shared_ptr<const engine::SpriteAtlas> atlas = engine::SpriteAtlas::FromText(name, bytes);
  return atlas != nullptr ? std::make_shared<EngineAtlasAsset>(std::move(atlas)) : nullptr;
}

SpriteAtlasAsset::Reader& AtlasReader() {
  static SpriteAtlasAsset::Reader reader = ReadEngineAtlas;
  return reader;
}

}  // namespace

Asset::~Asset() = default;

std::unique_ptr<engine::Node> TemplateAsset::Instantiate() const {
  return engine::Template::Build(doc_, path_);
}

void SpriteAtlasAsset::SetReader(Reader reader) {
  AtlasReader() = reader ? std::move(reader) : Reader(ReadEngineAtlas);
}

const SpriteAtlasAsset::Reader& SpriteAtlasAsset::GetReader() {
  return AtlasReader();
}

std::shared_ptr<Asset> ReadAsset(AssetType type, std::string_view path,
                                 std::optional<std::string> bytes) {
  if (!bytes)
    return nullptr;
  switch (type) {
    case AssetType::Text:
      return std::make_shared<TextAsset>(std::move(*bytes));
    case AssetType::Template: {
      nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("template " + std::string(path) + ": not a JSON node tree");
        return nullptr;
      }
      return std::make_shared<TemplateAsset>(std::string(path), std::move(doc));
    }
    case AssetType::SpriteAtlas:
      return AtlasReader()(path, std::move(*bytes));
  }
  engine::Log::Error("asset " + std::string(path) + ": unknown asset kind " +
                     std::to_string(static_cast<int>(type)));
  return nullptr;
}

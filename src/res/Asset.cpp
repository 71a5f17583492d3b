#include "res/Asset.h"

#include "engine/log/Log.h"
#include "engine/template/Template.h"

namespace {

SpriteAtlasAsset::Reader& AtlasReader() {
  static SpriteAtlasAsset::Reader reader;
  return reader;
}

}  // namespace

Asset::~Asset() = default;

std::unique_ptr<engine::Node> TemplateAsset::Instantiate() const {
  return engine::Template::Build(doc_, path_);
}

void SpriteAtlasAsset::SetReader(Reader reader) {
  AtlasReader() = std::move(reader);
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
      if (!AtlasReader()) {
        engine::Log::Error("atlas " + std::string(path) + ": no sprite atlas reader is set");
        return nullptr;
      }
      return AtlasReader()(path, std::move(*bytes));
  }
  engine::Log::Error("asset " + std::string(path) + ": unknown asset kind " +
                     std::to_string(static_cast<int>(type)));
  return nullptr;
}

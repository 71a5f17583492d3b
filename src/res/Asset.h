#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/object/Node.h"
#include "engine/render/SpriteAtlas.h"

// The kinds of asset the resource loader hands out.
enum class AssetType : int {
  Text = 0,
  Template = 1,
  SpriteAtlas = 2,
  AudioClip = 3,
};

// A loaded asset of any kind. Each kind names its AssetType as kType, so typed loads can check it.
class Asset {
 public:
  virtual ~Asset();
  virtual AssetType Type() const = 0;
};

// The bytes of a text or binary asset.
class TextAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Text;
  explicit TextAsset(std::string bytes) : text(std::move(bytes)) {}
  AssetType Type() const override { return kType; }

  std::string text;
};

// A node template: a parsed JSON node tree, built anew for every instance.
class TemplateAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Template;
  TemplateAsset(std::string path, nlohmann::json doc)
      : path_(std::move(path)), doc_(std::move(doc)) {}
  AssetType Type() const override { return kType; }

  // A detached tree (no callbacks yet), or nullptr after an error line naming the template.
  std::unique_ptr<engine::Node> Instantiate() const;
  // The subtree at a slash-separated path of child names as a template of its own, or nullptr
  // when there is no node at that path. Fields that name nodes outside the subtree do not
  // resolve in it.
  std::shared_ptr<TemplateAsset> Part(std::string_view childPath) const;
  const std::string& Path() const { return path_; }
  // The last part of the path: the name every pooled instance carries.
  std::string Name() const { return path_.substr(path_.find_last_of('/') + 1); }

 private:
  std::string path_;
  nlohmann::json doc_;
};

// A decoded sound (WAV or OGG).
class AudioClipAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::AudioClip;
  explicit AudioClipAsset(std::shared_ptr<engine::AudioClip> audio) : clip(std::move(audio)) {}
  AssetType Type() const override { return kType; }

  std::shared_ptr<engine::AudioClip> clip;
};

// One sprite of an atlas, as images name it.
using Sprite = engine::Sprite;

// The sprites of one atlas by name. The atlas format belongs to the renderer; by default atlases
// are read as the engine's sprite atlases, and SetReader may put another reader in its place
// (SetReader(nullptr) brings the engine's back).
class SpriteAtlasAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::SpriteAtlas;
  // Reads an atlas from its asset path and bytes; nullptr (after an error line) when it cannot.
  using Reader =
      std::function<std::shared_ptr<SpriteAtlasAsset>(std::string_view path, std::string bytes)>;

  AssetType Type() const override { return kType; }
  // The sprite of that name, or nullptr.
  virtual std::shared_ptr<const Sprite> GetSprite(std::string_view name) const = 0;

  // The current game's reader.
  static void SetReader(Reader reader);
  static const Reader& GetReader();
};

// How a game reads its sprite atlases.
struct AtlasReading {
  AtlasReading();
  SpriteAtlasAsset::Reader reader;
};

// The asset of kind `type` read from the bytes of the asset at `path`; nullptr for absent bytes or
// bytes that are no such asset (with an error line saying why).
std::shared_ptr<Asset> ReadAsset(AssetType type, std::string_view path,
                                 std::optional<std::string> bytes);

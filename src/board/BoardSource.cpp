/*
 * Checks the two stored sources of a board, a guide level's asset and a saved board, before either
 * is used. Each check stops at the first fault it finds, and both test kinds through the same
 * helper. They report differently: a bad guide list logs its own error, while a bad saved board
 * only hands the reason back to the caller.
 */
#include "board/BoardSource.h"

#include <memory>

#include "board/DetailType.h"
#include "engine/log/Log.h"
#include "res/Asset.h"
#include "res/ResourceMgr.h"
#include "util/text/StringUtil.h"

namespace {

// A dollar tile is a valid kind but, at 10000, lies above 2048, so it fails here.
bool IsNumberKind(int value) {
  return IsDetailType(value) && value <= static_cast<int>(DetailType::Number2048);
}

}  // namespace

std::string BoardSource::GuideAssetName(int level) {
  return "Level" + std::to_string(level);
}

std::optional<std::vector<int>> BoardSource::LoadGuideList(int level, int cells) {
  const std::string name = GuideAssetName(level);
  const auto fail = [&name](const std::string& why) -> std::optional<std::vector<int>> {
    engine::Log::Error("guide board " + name + ": " + why + "; a random board is played instead");
    return std::nullopt;
  };
  const std::shared_ptr<TextAsset> asset = ResourceMgr::Instance().Load<TextAsset>(name);
  if (asset == nullptr)
    return fail("missing");
  const std::optional<std::vector<int>> list = StringUtil::ToList<int>(asset->text);
  if (!list || list->empty())
    return fail("not a JSON list of kinds");
  // The list has no coordinates: a kind's index alone gives its cell, so the count must match
  // exactly.
  if (static_cast<int>(list->size()) != cells) {
    return fail(std::to_string(list->size()) + " kinds, not " + std::to_string(cells));
  }
  for (const int kind : *list) {
    if (!IsNumberKind(kind))
      return fail("kind " + std::to_string(kind) + " is not one of 2..2048");
  }
  return list;
}

bool BoardSource::Fits(const std::vector<ItemInfo>& itemInfos, int columns, int rows,
                       std::string* why) {
  const auto fail = [why](const std::string& text) {
    if (why != nullptr)
      *why = text;
    return false;
  };
  if (static_cast<int>(itemInfos.size()) != columns * rows) {
    return fail(std::to_string(itemInfos.size()) + " tiles, not " + std::to_string(columns * rows));
  }
  // With the count already equal to the number of cells, no tile off the board and no cell taken
  // twice, every cell must be filled.
  std::vector<bool> taken(itemInfos.size(), false);
  for (const ItemInfo& info : itemInfos) {
    const int kind = static_cast<int>(info.itemDetailType);
    if (!IsNumberKind(kind))
      return fail("unknown kind " + std::to_string(kind));
    if (info.x < 0 || info.x >= columns || info.y < 0 || info.y >= rows) {
      return fail("cell (" + std::to_string(info.x) + ", " + std::to_string(info.y) +
                  ") is off the board");
    }
    const size_t cell = static_cast<size_t>(info.y * columns + info.x);
    if (taken[cell]) {
      return fail("two tiles at (" + std::to_string(info.x) + ", " + std::to_string(info.y) + ")");
    }
    taken[cell] = true;
  }
  return true;
}

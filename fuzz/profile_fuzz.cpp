// libFuzzer target: the stored profile's decode. Any bytes, as the profile's JSON and as its
// cipher text under the settings' profile key, read without a fault; a profile that reads, once
// repaired, is sound, and written and read back it is equal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "data/DESEncrypt.h"
#include "player/PlayerInfo.h"

namespace {

void Check(const std::optional<PlayerInfo>& read) {
  if (!read)
    return;
  PlayerInfo info = *read;
  info.Repair();
  if (!info.Repair().empty())
    fuzz::Broken();
  const std::string json = info.ToJson();
  std::string error;
  std::vector<std::string> repairs;
  const std::optional<PlayerInfo> back = PlayerInfo::FromJson(json, &error, &repairs);
  if (!back || !(*back == info) || !repairs.empty())
    fuzz::Broken();
  const std::optional<std::string> cipher = DESEncrypt::Encrypt(json);
  if (!cipher || DESEncrypt::Decrypt(*cipher) != json)
    fuzz::Broken();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Check(PlayerInfo::FromJson(text));
  if (const std::optional<std::string> json = DESEncrypt::Decrypt(text))
    Check(PlayerInfo::FromJson(*json));
  return 0;
}

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Shipped resources under the assets folder, named by their path without extension
// ("Data/Level", "UI/MainPanel"). A name may also carry its extension ("Data/slots.data").
class Assets {
 public:
  using TextCallback = std::function<void(std::optional<std::string>)>;
  // The largest asset file read; the biggest shipped is well under a megabyte.
  static constexpr size_t kMaxBytes = 64u << 20;

  // The file a name stands for; nothing (and an error line) for a name that leaves the
  // assets folder, nothing for a missing asset.
  static std::optional<std::filesystem::path> Resolve(std::string_view name);
  static bool Exists(std::string_view name);

  // The bytes of a text or binary asset; nothing, with an error line, when it is missing, larger
  // than kMaxBytes, or no regular file (a FIFO or a device is refused without blocking).
  static std::optional<std::string> LoadText(std::string_view name);
  // Completes on a later frame of the running app, from Update, with what LoadText would give;
  // requests not completed when the app ends are dropped with it.
  static void LoadTextAsync(std::string_view name, TextCallback done);
  static size_t PendingCount();

  // The running app's services phase calls this once a frame (joined on the first request):
  // completes the requests made before this frame began.
  static void Update();
};

}  // namespace engine

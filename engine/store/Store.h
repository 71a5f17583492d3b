#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent string key/value store: one JSON object of strings, prefs.json, in a folder.
// Set and Delete change memory; Flush writes the whole store atomically (temp file, fsync,
// rename, fsync of the folder), so a crash leaves either the old file or the new one whole.
//
// What cannot be read is set aside under a name of its own, prefs.json.corrupt-<unix time>[-n],
// never overwritten or deleted, with an error line: a whole file that is larger than kMaxBytes,
// nests deeper than kMaxDepth or is no JSON object (the store then starts empty), or only the
// entries whose value is not a text (the other entries load).
class Store {
 public:
  // A store is a few profiles of a few kilobytes each; far larger is damage or an attack.
  static constexpr size_t kMaxBytes = 16u << 20;
  // A store is one object of texts; deeper nesting is refused before it is parsed.
  static constexpr size_t kMaxDepth = 32;
  static constexpr const char* kFileName = "prefs.json";
  // A flush writes prefs.json.tmp-<pid> first.
  static constexpr const char* kTemporarySuffix = ".tmp-";

  explicit Store(std::filesystem::path folder);

  // The running app's store, in the data folder; opened on first use, closed with the app.
  static Store& Main();
  // Removes the temporary files that flushes cut short by a crash left in `folder`; how many.
  // Only while this process holds the folder's lock, so no other process is writing one.
  static int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

  std::optional<std::string> Get(std::string_view key) const;
  void Set(std::string_view key, std::string value);
  bool Has(std::string_view key) const;
  void Delete(std::string_view key);
  std::vector<std::string> Keys() const;
  // False, with an error line, when the folder cannot be written or the store has grown past
  // kMaxBytes (it would not load again); memory keeps every value.
  bool Flush();

  const std::filesystem::path& File() const { return file_; }

 private:
  void Load();
  // Moves the file to a new name beside it, never replacing a file there; the name, or nothing.
  std::optional<std::filesystem::path> MoveAside() const;
  // Writes `bytes` to a new file beside the store; its name, or nothing.
  std::optional<std::filesystem::path> WriteAside(const std::string& bytes) const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine

#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The persistent string key/value store: one JSON object of strings, prefs.json, in a folder.
// Set and Delete change memory; Flush writes the whole store atomically (temp file, fsync,
// rename, fsync of the folder), so a crash leaves either the old file or the new one whole.
// A prefs.json that cannot be read is moved aside to prefs.json.corrupt-<unix time>, never
// deleted, and the store starts empty.
class Store {
 public:
  explicit Store(std::filesystem::path folder);

  // The game's store, in the data folder; opened on first use.
  static Store& Main();
  // Closes the game's store so the next Main() opens it again (tests moving the data folder).
  static void CloseMain();

  std::optional<std::string> Get(std::string_view key) const;
  void Set(std::string_view key, std::string value);
  bool Has(std::string_view key) const;
  void Delete(std::string_view key);
  // False, with an error line, when the folder cannot be written; memory keeps every value.
  bool Flush();

  const std::filesystem::path& File() const { return file_; }

  // Makes the next flush fail just before the rename (tests of what a crash there leaves).
  void FailNextFlushBeforeRenameForTesting() { failBeforeRename_ = true; }

 private:
  void Load();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> values_;
  bool failBeforeRename_ = false;
};

}  // namespace engine

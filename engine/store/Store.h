#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Folder.h"

namespace engine {

// The persistent string key/value store: one JSON object of strings, prefs.json, in a folder.
// Set and Delete change memory; Flush writes the whole store atomically (temp file, fsync,
// rename, fsync of the folder), so a crash leaves either the old file or the new one whole.
//
// What cannot be read is set aside under a name of its own, prefs.json.corrupt-<unix time>[-n],
// never overwritten or deleted, with an error line: a whole file that is larger than kMaxBytes,
// nests deeper than kMaxDepth, is no JSON object or no regular file (the store then starts
// empty), or only the entries whose value is not a text (the other entries load). A file that
// can neither be moved aside nor copied aside is kept where it is, and no flush replaces it;
// entries that cannot be set aside are written back by every flush as they were.
//
// A key the file gives more than once reads its first text (GetAll gives every one). Such a file,
// and any a caller finds not clean (KeepAsLoaded), is kept as it was, byte for byte, before the
// first flush replaces it: prefs.json.kept-<why>-<unix time>[-n], at most kMaxKeptCopies of them.
//
// Files in the folder are reached through Folder: never through a planted link, never a FIFO.
class Store {
 public:
  // A store is a few profiles of a few kilobytes each; far larger is damage or an attack.
  static constexpr size_t kMaxBytes = 16u << 20;
  // A store is one object of texts; deeper nesting is refused before it is parsed.
  static constexpr size_t kMaxDepth = 32;
  static constexpr const char* kFileName = "prefs.json";
  // A flush writes prefs.json.tmp-<pid> first.
  static constexpr const char* kTemporarySuffix = ".tmp-";
  // Copies of files as they were loaded: prefs.json.kept-<why>-...; the oldest go beyond this.
  static constexpr const char* kKeptPrefix = "prefs.json.kept-";
  static constexpr size_t kMaxKeptCopies = 8;

  explicit Store(std::filesystem::path folder, FolderCalls calls = FolderCalls::System());

  // The running app's store, in the data folder; opened on first use, closed with the app.
  static Store& Main();
  // Removes the temporary files that flushes cut short by a crash left in `folder`; how many.
  // Only while this process holds the folder's lock, so no other process is writing one.
  static int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

  std::optional<std::string> Get(std::string_view key) const;
  // Every text the file gave for the key, in file order (Get gives the first); one after a Set.
  std::vector<std::string> GetAll(std::string_view key) const;
  // Keeps the file as it was loaded, byte for byte, under kKeptPrefix + why (lowercase letters
  // and dashes) + "-<unix time>[-n]", so the first flush that replaces it loses nothing. Once per
  // store: a later call gives the same copy, and bytes kept already (by a start that ended before
  // its first save) are not kept twice. Beyond kMaxKeptCopies the oldest copies are removed. The
  // copy's path; nothing when no file was loaded or it cannot be written, and then no flush
  // replaces the file.
  std::optional<std::filesystem::path> KeepAsLoaded(std::string_view why);
  // A file was loaded and no flush has replaced it yet.
  bool Loaded() const { return loaded_.has_value(); }
  void Set(std::string_view key, std::string value);
  bool Has(std::string_view key) const;
  void Delete(std::string_view key);
  std::vector<std::string> Keys() const;
  // False, with an error line, when the folder cannot be written, the check before saving
  // refuses, the file is kept because it could not be set aside, or the store has grown past
  // kMaxBytes (it would not load again); memory keeps every value. A missing folder is made
  // (Folder::Make).
  bool Flush();

  // Asked before every flush (the data folder's lock confirms that it still holds); false, with a
  // sentence, stops the flush.
  void SetCheckBeforeFlush(std::function<bool(std::string& error)> check);

  const std::filesystem::path& File() const { return file_; }

 private:
  void Load();
  // Moves the file to a new name beside it, never replacing a file there, else (a file system
  // that can do neither RENAME_NOREPLACE nor hard links) writes `bytes`, when read whole, to a
  // new file; the name, or nothing.
  std::optional<std::filesystem::path> MoveAside(const Folder& folder,
                                                 const std::optional<std::string>& bytes) const;
  // Writes `bytes` to a new file beside the store; its name, or nothing.
  std::optional<std::filesystem::path> WriteAside(const Folder& folder,
                                                  const std::string& bytes) const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  FolderCalls calls_;
  std::map<std::string, std::string, std::less<>> values_;
  // The later texts of keys the file gave more than once.
  std::map<std::string, std::vector<std::string>, std::less<>> later_;
  // The file's bytes as loaded, until a flush replaces it; and the copy kept of them.
  std::optional<std::string> loaded_;
  std::optional<std::filesystem::path> keptCopy_;
  // Entries that are not texts and could not be set aside, as a JSON object: written back by
  // every flush as they were.
  std::string keptEntries_;
  // Why the file on disk is the only copy of something unreadable; no flush replaces it then.
  std::string keptFile_;
  std::function<bool(std::string& error)> checkBeforeFlush_;
};

}  // namespace engine

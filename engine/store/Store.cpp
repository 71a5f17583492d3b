/*
 * Keeps text entries in memory, filled from the file once at construction and written back whole
 * by Flush. Load sorts what it reads: first texts go to values_, repeats to later_, and entries
 * that are not texts to a file of their own or to keptEntries_. The original bytes stay in loaded_
 * until a flush succeeds, so that KeepAsLoaded can copy them before they are replaced. Once
 * keptFile_ holds a reason, every later Flush of that store refuses, which is how a failed attempt
 * to preserve data stops a save from destroying it.
 */
#include "engine/store/Store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/AppFacts.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/platform/Storage.h"

namespace engine {

// The running app's store, as a part of its context.
struct MainStoreState {
  std::unique_ptr<Store> store;
};

namespace {

// Names for a file set aside now, "prefs.json.<tag>-<unix time>": the second, then -2, -3, ...
// for more within one second.
std::vector<std::string> AsideNames(const std::string& tag = "corrupt") {
  // The clock is read once, so all the names of one call share a second and differ only in their
  // suffix.
  const std::string base =
      std::string(Store::kFileName) + "." + tag + "-" + std::to_string(AppFacts::UnixSeconds());
  std::vector<std::string> names{base};
  for (int n = 2; n <= 1000; ++n)
    names.push_back(base + "-" + std::to_string(n));
  return names;
}

// When a kept copy was made, (unix time, n), from its name; nothing for another name.
std::optional<std::pair<long long, int>> KeptAge(const std::string& name) {
  const size_t prefix = std::string_view(Store::kKeptPrefix).size();
  if (name.rfind(Store::kKeptPrefix, 0) != 0)
    return std::nullopt;
  // The reason part holds no digits, so the first digit starts the time:
  // "prefs.json.kept-duplicate-entry-1700000000-2" gives (1700000000, 2), and without the "-2" the
  // number is 1.
  const size_t digits = name.find_first_of("0123456789", prefix);
  if (digits == std::string::npos || name[digits - 1] != '-')
    return std::nullopt;
  const std::string tail = name.substr(digits);
  const size_t dash = tail.find('-');
  const std::string time = tail.substr(0, dash);
  const std::string n = dash == std::string::npos ? "1" : tail.substr(dash + 1);
  const auto allDigits = [](const std::string& text) {
    return !text.empty() && text.size() <= 18 &&
           text.find_first_not_of("0123456789") == std::string::npos;
  };
  // At most 18 digits fit a long long and at most 9 fit an int, so the conversions below cannot
  // throw for range.
  if (!allDigits(time) || !allDigits(n) || n.size() > 9)
    return std::nullopt;
  return std::pair(std::stoll(time), std::stoi(n));
}

}  // namespace

// The parameter has been moved from by the time file_ is built, so file_ uses the member folder_;
// this relies on folder_ being declared before it.
Store::Store(std::filesystem::path folder, FolderCalls calls)
    : folder_(std::move(folder)), file_(folder_ / kFileName), calls_(calls) {
  Load();
}

Store& Store::Main() {
  Context& context = Context::Running();
  std::unique_ptr<Store>& store = context.Make(context.store).store;
  if (!store)
    store = std::make_unique<Store>(Paths::DataDir());
  return *store;
}

int Store::RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  int removed = 0;
  std::string error;
  const std::optional<Folder> open = Folder::Open(folder, error);
  if (!open)
    return 0;
  for (const std::string& name : open->Names()) {
    // Matches the temporary name of any process id, and counts a file only if its removal
    // succeeded.
    if (name.rfind(std::string(kFileName) + kTemporarySuffix, 0) == 0 && open->Remove(name))
      ++removed;
  }
  if (removed > 0) {
    Log::Info("store: removed " + std::to_string(removed) +
              " temporary files of saves cut short in " + folder.string());
  }
  return removed;
}

void Store::Load() {
  std::string problem;
  // A folder that cannot be opened means an empty store without an error line; Flush makes the
  // folder when something is saved.
  const std::optional<Folder> folder = Folder::Open(folder_, problem, calls_);
  if (!folder)
    return;
  // Refused before reading, so a huge file costs neither memory nor time.
  const std::optional<std::string> bytes = folder->Read(kFileName, kMaxBytes, problem);
  // No bytes and no problem leaves the store empty with nothing to set aside, and loaded_ stays
  // unset.
  if (!bytes && problem.empty())
    return;
  nlohmann::json doc;
  std::vector<JsonDuplicate> duplicates;
  if (problem.empty()) {
    if (std::optional<nlohmann::json> parsed =
            ParseJsonWithin(*bytes, {kMaxBytes, kMaxDepth}, problem, duplicates)) {
      doc = std::move(*parsed);
      if (!doc.is_object())
        problem = "it is no JSON object";
    }
  }
  if (!problem.empty()) {
    // When the read itself was refused, bytes is empty and MoveAside can only rename, not copy.
    // Both ways out of this branch leave loaded_ unset, so Loaded() is false.
    if (const std::optional<std::filesystem::path> aside = MoveAside(*folder, bytes)) {
      Log::Error("store: " + file_.string() + " cannot be read (" + problem + "); kept as " +
                 aside->string() + ", starting empty");
      return;
    }
    keptFile_ = file_.string() + " cannot be read (" + problem +
                ") and cannot be set aside; it is kept as it is and nothing is saved over it. "
                "Move it out of the folder to save again";
    Log::Error("store: " + keptFile_ + "; starting empty");
    return;
  }

  // Must be set before the entries are sorted, because KeepAsLoaded below copies from it.
  loaded_ = bytes;
  nlohmann::json bad = nlohmann::json::object();
  for (auto& [key, value] : doc.items()) {
    if (value.is_string())
      values_[key] = value.get<std::string>();
    else
      bad[key] = std::move(value);
  }
  std::string repeated;
  for (JsonDuplicate& duplicate : duplicates) {
    // Only repeats among the store's own keys matter here; deeper ones lie inside a value that is
    // not a text and is handled as a bad entry.
    if (duplicate.depth != 1)
      continue;
    // Searching with the quotes keeps "a" from being found inside "ab", and a key given three
    // times is named once.
    if (repeated.find("\"" + duplicate.key + "\"") == std::string::npos)
      repeated += (repeated.empty() ? "\"" : ", \"") + duplicate.key + "\"";
    // With "a" given as "1", "2" and "3", values_ holds "1" and later_ holds "2" and "3". A repeat
    // that is not a text survives only in the kept copy.
    if (duplicate.value.is_string())
      later_[duplicate.key].push_back(duplicate.value.get<std::string>());
  }
  if (!repeated.empty()) {
    const std::optional<std::filesystem::path> copy = KeepAsLoaded("duplicate-entry");
    Log::Error("store: " + file_.string() + " gives " + repeated +
               " more than once; the first is read, the game may choose another, and " +
               (copy ? "the file as it was is kept as " + copy->string()
                     : "the file is kept as it is: " + keptFile_));
  }
  if (bad.empty())
    return;
  // If repeated keys already caused a copy, this returns the same one rather than making a second.
  const std::optional<std::filesystem::path> copy = KeepAsLoaded("unreadable-entry");
  std::string names;
  for (const auto& [key, value] : bad.items())
    names += (names.empty() ? "\"" : ", \"") + key + "\"";
  // The replace handler keeps invalid UTF-8 in an entry from throwing here.
  const std::string badBytes = bad.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
  const std::optional<std::filesystem::path> aside = WriteAside(*folder, badBytes);
  // Without a file of their own, the bad entries travel in memory and Flush merges them back in.
  if (!aside)
    keptEntries_ = badBytes;
  // Since loaded_ is set here, a missing copy means KeepAsLoaded has put its reason in keptFile_.
  Log::Error("store: in " + file_.string() + " the values of " + names +
             " are not texts; they are " +
             (aside ? "kept in " + aside->string() : "kept in the file as they are") +
             ", the other entries load; " +
             (copy ? "the file as it was is kept as " + copy->string() : keptFile_));
}

std::optional<std::filesystem::path> Store::MoveAside(
    const Folder& folder, const std::optional<std::string>& bytes) const {
  // Starts by renaming and switches to copying for good after the first failure other than a taken
  // name. A copy leaves the original in place, where a later flush may replace it.
  bool canMove = true;
  for (const std::string& name : AsideNames()) {
    if (canMove) {
      if (folder.MoveNoReplace(kFileName, name))
        return folder_ / name;
      if (errno == EEXIST)
        continue;
      // Neither a rename that keeps what is there nor a hard link: a copy keeps the bytes.
      canMove = false;
      if (!bytes)
        return std::nullopt;
    }
    // Reached only once renaming has been given up, and that path returned if bytes was empty, so
    // the dereference is valid.
    if (folder.WriteNew(name, *bytes))
      return folder_ / name;
    // Only a taken name is worth another try; a different error would meet the next name as well.
    if (errno != EEXIST)
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> Store::WriteAside(const Folder& folder,
                                                       const std::string& bytes) const {
  for (const std::string& name : AsideNames()) {
    if (folder.WriteNew(name, bytes))
      return folder_ / name;
    if (errno != EEXIST)
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> Store::Get(std::string_view key) const {
  if (auto it = values_.find(key); it != values_.end())
    return it->second;
  return std::nullopt;
}

std::vector<std::string> Store::GetAll(std::string_view key) const {
  std::vector<std::string> all;
  // The first text can be absent while later ones exist, when the key's first value was not a
  // text.
  if (std::optional<std::string> first = Get(key))
    all.push_back(std::move(*first));
  if (auto it = later_.find(key); it != later_.end())
    all.insert(all.end(), it->second.begin(), it->second.end());
  return all;
}

std::optional<std::filesystem::path> Store::KeepAsLoaded(std::string_view why) {
  // Only success is remembered, so a call after a failed one tries again.
  if (keptCopy_ || !loaded_)
    return keptCopy_;
  std::string error;
  const std::optional<Folder> folder = Folder::Open(folder_, error, calls_);
  std::vector<std::pair<std::pair<long long, int>, std::string>> kept;
  if (folder) {
    for (const std::string& name : folder->Names()) {
      const std::optional<std::pair<long long, int>> age = KeptAge(name);
      if (!age)
        continue;
      // The reason for a failed read is dropped: loaded_ holds bytes here, so an unreadable copy
      // compares unequal and is simply listed as kept.
      std::string ignored;
      // A start that ended before its first save kept these bytes already.
      if (folder->Read(name, kMaxBytes, ignored) == loaded_) {
        keptCopy_ = folder_ / name;
        return keptCopy_;
      }
      kept.emplace_back(*age, name);
    }
    // Pairs sort by time and then by number, which puts the oldest copy first and the newest last.
    std::sort(kept.begin(), kept.end());
    // Gives the message below a defined reason if every candidate name is skipped without a write.
    errno = EEXIST;
    // If the newest copy has this same second and number 3, the plain name, -2 and -3 are skipped
    // and -4 is tried.
    for (const std::string& name : AsideNames("kept-" + std::string(why))) {
      // A new copy is named after every kept one, so their names tell the oldest.
      if (!kept.empty() && KeptAge(name) <= kept.back().first)
        continue;
      if (folder->WriteNew(name, *loaded_)) {
        keptCopy_ = folder_ / name;
        // Runs only after the new copy is written. With 8 kept before and a limit of 8, one is
        // removed, leaving 7 and the new one; with 7 before, none is.
        for (size_t i = 0; i + kMaxKeptCopies <= kept.size(); ++i)
          folder->Remove(kept[i].second);
        return keptCopy_;
      }
      if (errno != EEXIST)
        break;
    }
    error = std::strerror(errno);
  }
  // The first reason is kept, since it already stops every flush.
  if (keptFile_.empty()) {
    keptFile_ = file_.string() + " is not clean and cannot be kept aside (" + error +
                "); it is kept as it is and nothing is saved over it in this run";
  }
  return std::nullopt;
}

void Store::Set(std::string_view key, std::string value) {
  // A new value replaces the repeats too, so GetAll then gives just this one.
  later_.erase(std::string(key));
  values_.insert_or_assign(std::string(key), std::move(value));
}

bool Store::Has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Store::Delete(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end())
    values_.erase(it);
  if (auto it = later_.find(key); it != later_.end())
    later_.erase(it);
}

std::vector<std::string> Store::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values_)
    keys.push_back(key);
  return keys;
}

void Store::SetCheckBeforeFlush(std::function<bool(std::string& error)> check) {
  checkBeforeFlush_ = std::move(check);
}

bool Store::Flush() {
  std::string error;
  // Asked before anything on disk is touched, so a refusal changes nothing there.
  if (checkBeforeFlush_ && !checkBeforeFlush_(error)) {
    Log::Error("store: not written: " + error);
    return false;
  }
  if (!keptFile_.empty()) {
    Log::Error("store: not written: " + keptFile_);
    return false;
  }
  // keptEntries_ came from dump, so it parses again. Texts are laid over it, so a key that has
  // since been Set takes its new value instead of the kept one.
  nlohmann::json doc =
      keptEntries_.empty() ? nlohmann::json::object() : nlohmann::json::parse(keptEntries_);
  for (const auto& [key, value] : values_)
    doc[key] = value;
  // Invalid UTF-8 in a value becomes U+FFFD rather than failing the whole flush.
  const std::string bytes = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
  if (bytes.size() > kMaxBytes) {
    Log::Error("store: not written: " + std::to_string(bytes.size()) + " bytes, more than " +
               std::to_string(kMaxBytes) + " would not load again");
    return false;
  }
  std::optional<Folder> folder;
  if (Folder::Make(folder_, error))
    folder = Folder::Open(folder_, error, calls_);
  if (!folder) {
    Log::Error("store: cannot write in " + folder_.string() + ": " + error);
    return false;
  }
  const std::string temp = std::string(kFileName) + kTemporarySuffix + std::to_string(getpid());
  // Replace can succeed and still leave a message, which is logged below as a warning; clearing
  // first keeps older text out of it.
  error.clear();
  if (!folder->Replace(kFileName, temp, bytes, error)) {
    Log::Error("store: " + error);
    return false;
  }
  if (!error.empty())
    Log::Warning("store: " + error);
  Storage::Persist();
  // The file now holds the new bytes, so there is no longer a loaded original to keep and Loaded()
  // turns false.
  loaded_.reset();
  return true;
}

}  // namespace engine

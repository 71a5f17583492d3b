#include "engine/store/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/AppFacts.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

std::unique_ptr<Store>& MainSlot() {
  static std::unique_ptr<Store> store;
  return store;
}

std::string ErrnoText() {
  return std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0)
    return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// Names for a file set aside now: the second, then -2, -3, ... for more within one second.
std::vector<std::filesystem::path> AsideNames(const std::filesystem::path& file) {
  std::filesystem::path base = file;
  base += ".corrupt-" + std::to_string(AppFacts::UnixSeconds());
  std::vector<std::filesystem::path> names{base};
  for (int n = 2; n <= 1000; ++n) {
    std::filesystem::path name = base;
    name += "-" + std::to_string(n);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

Store::Store(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {
  Load();
}

Store& Store::Main() {
  std::unique_ptr<Store>& store = MainSlot();
  if (!store)
    store = std::make_unique<Store>(Paths::DataDir());
  return *store;
}

void Store::CloseMain() {
  MainSlot().reset();
}

int Store::RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().rfind(std::string(kFileName) + kTemporarySuffix, 0) != 0)
      continue;
    std::error_code removeError;
    if (std::filesystem::remove(entry.path(), removeError))
      ++removed;
  }
  if (removed > 0) {
    Log::Info("store: removed " + std::to_string(removed) +
              " temporary files of saves cut short in " + folder.string());
  }
  return removed;
}

void Store::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec))
    return;
  // Refused before reading, so a huge file costs neither memory nor time.
  const uintmax_t size = std::filesystem::file_size(file_, ec);
  std::string problem;
  std::string bytes;
  if (ec) {
    problem = ec.message();
  } else if (size > kMaxBytes) {
    problem = "it is " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxBytes);
  } else {
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    bytes = read.str();
    if (!in.good())
      problem = "it cannot be read whole";
  }
  nlohmann::json doc;
  if (problem.empty()) {
    if (std::optional<nlohmann::json> parsed =
            ParseJsonWithin(bytes, {kMaxBytes, kMaxDepth}, problem)) {
      doc = std::move(*parsed);
      if (!doc.is_object())
        problem = "it is no JSON object";
    }
  }
  if (!problem.empty()) {
    const std::optional<std::filesystem::path> aside = MoveAside();
    if (aside) {
      Log::Error("store: " + file_.string() + " cannot be read (" + problem + "); kept as " +
                 aside->string() + ", starting empty");
    } else {
      Log::Error("store: " + file_.string() + " cannot be read (" + problem +
                 ") and cannot be moved aside; starting empty, the file is left as it is");
    }
    return;
  }

  nlohmann::json bad = nlohmann::json::object();
  for (auto& [key, value] : doc.items()) {
    if (value.is_string())
      values_[key] = value.get<std::string>();
    else
      bad[key] = std::move(value);
  }
  if (bad.empty())
    return;
  std::string names;
  for (const auto& [key, value] : bad.items())
    names += (names.empty() ? "\"" : ", \"") + key + "\"";
  const std::optional<std::filesystem::path> aside =
      WriteAside(bad.dump(1, '\t', false, nlohmann::json::error_handler_t::replace));
  Log::Error("store: in " + file_.string() + " the values of " + names +
             " are not texts; they are " +
             (aside ? "kept in " + aside->string() : "left in the file until the next save") +
             ", the other entries load");
}

std::optional<std::filesystem::path> Store::MoveAside() const {
  for (const std::filesystem::path& name : AsideNames(file_)) {
    if (renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      SyncFolder(folder_);
      return name;
    }
    if (errno == EEXIST)
      continue;
    // File systems without RENAME_NOREPLACE: a hard link never replaces either.
    if ((errno == EINVAL || errno == ENOSYS) && link(file_.c_str(), name.c_str()) == 0) {
      unlink(file_.c_str());
      SyncFolder(folder_);
      return name;
    }
    if (errno != EEXIST)
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> Store::WriteAside(const std::string& bytes) const {
  for (const std::filesystem::path& name : AsideNames(file_)) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST)
      continue;
    if (fd < 0)
      return std::nullopt;
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    close(fd);
    if (!written)
      return std::nullopt;
    SyncFolder(folder_);
    return name;
  }
  return std::nullopt;
}

std::optional<std::string> Store::Get(std::string_view key) const {
  if (auto it = values_.find(key); it != values_.end())
    return it->second;
  return std::nullopt;
}

void Store::Set(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}

bool Store::Has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Store::Delete(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end())
    values_.erase(it);
}

std::vector<std::string> Store::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values_)
    keys.push_back(key);
  return keys;
}

bool Store::Flush() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_)
    doc[key] = value;
  // Invalid UTF-8 in a value becomes U+FFFD rather than failing the whole flush.
  const std::string bytes = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
  if (bytes.size() > kMaxBytes) {
    Log::Error("store: not written: " + std::to_string(bytes.size()) + " bytes, more than " +
               std::to_string(kMaxBytes) + " would not load again");
    return false;
  }

  std::filesystem::path temp = file_;
  temp += kTemporarySuffix + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("store: cannot write " + temp.string() + ": " + ErrnoText());
    return false;
  }
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const std::string writeError = written ? "" : ErrnoText();
  close(fd);
  if (!written || failBeforeRename_) {
    failBeforeRename_ = false;
    Log::Error("store: cannot write " + temp.string() + ": " +
               (written ? "stopped before rename" : writeError));
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (std::rename(temp.c_str(), file_.c_str()) != 0) {
    Log::Error("store: cannot replace " + file_.string() + ": " + ErrnoText());
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (!SyncFolder(folder_))
    Log::Warning("store: cannot sync " + folder_.string());
  return true;
}

}  // namespace engine

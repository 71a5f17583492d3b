#include "engine/store/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/AppFacts.h"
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

}  // namespace

Store::Store(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "prefs.json") {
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

void Store::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec))
    return;
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(bytes.str(), nullptr, false);
  bool valid = in.good() && !doc.is_discarded() && doc.is_object();
  if (valid) {
    for (const auto& [key, value] : doc.items()) {
      if (!value.is_string()) {
        valid = false;
        break;
      }
      values_[key] = value.get<std::string>();
    }
  }
  if (valid)
    return;

  values_.clear();
  std::filesystem::path aside = file_;
  aside += ".corrupt-" + std::to_string(AppFacts::UnixSeconds());
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    Log::Error("store: " + file_.string() + " cannot be read and cannot be moved aside (" +
               ec.message() + "); starting empty, the file is left as it is");
  } else {
    Log::Error("store: " + file_.string() + " cannot be read; kept as " + aside.string() +
               ", starting empty");
  }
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

bool Store::Flush() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_)
    doc[key] = value;
  // Invalid UTF-8 in a value becomes U+FFFD rather than failing the whole flush.
  const std::string bytes = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);

  std::filesystem::path temp = file_;
  temp += ".tmp-" + std::to_string(getpid());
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

/*
 * Writes, deletes, reads and copies files through std::filesystem and streams. Most calls use the
 * error_code forms, and failures are turned into a false result with a message, or into nothing
 * for a read. Copying a folder first normalises both paths, refuses a destination inside the
 * source, then recurses one folder level at a time.
 */
#include "data/IOUtil.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, std::string text) {
  if (error != nullptr)
    *error = std::move(text);
  return false;
}

bool Fail(std::string* error, const fs::path& path, const std::error_code& ec) {
  return Fail(error, path.string() + ": " + ec.message());
}

bool IsMeta(const fs::path& file) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which
  // non-ASCII bytes can be.
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".meta";
}

// The absolute, normal form of a path, without a trailing separator.
fs::path Normal(std::string_view name, std::error_code& ec) {
  fs::path path = fs::weakly_canonical(fs::absolute(fs::path(name), ec), ec);
  // A trailing separator leaves an empty last component, which would upset the
  // component-by-component comparison in CopyDirectory.
  if (!path.has_filename() && path.has_parent_path())
    path = path.parent_path();
  return path;
}

// Copies the files of one level, then calls itself for each subfolder. The first failure stops the
// copy and leaves what has already been copied in place.
bool CopyTree(const fs::path& source, const fs::path& destination, std::string* error) {
  std::error_code ec;
  if (!fs::exists(destination, ec)) {
    if (!fs::create_directories(destination, ec))
      return Fail(error, destination, ec);
    // Only a newly created folder takes the source's permissions; an existing one keeps its own.
    fs::permissions(destination, fs::status(source, ec).permissions(), ec);
    if (ec)
      return Fail(error, destination, ec);
  }
  // Subfolders wait until the loop ends, so the directory is closed before the recursion opens the
  // next.
  std::vector<fs::path> folders;
  for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (entry.is_symlink(ec) && entry.is_directory(ec))
      continue;
    if (entry.is_directory(ec)) {
      folders.push_back(entry.path());
      continue;
    }
    const fs::path target = destination / entry.path().filename();
    // Because existing files are skipped, a repeated copy adds only what is missing.
    if (IsMeta(entry.path()) || fs::exists(target, ec))
      continue;
    if (!fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec)) {
      return Fail(error, entry.path(), ec);
    }
    // A copied file can inherit a read-only mode from its source, so the owner's access is added
    // afterwards.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    if (ec)
      return Fail(error, target, ec);
  }
  if (ec)
    return Fail(error, source, ec);
  for (const fs::path& folder : folders) {
    if (!CopyTree(folder, destination / folder.filename(), error))
      return false;
  }
  return true;
}

}  // namespace

bool IOUtil::CreateTextFile(std::string_view filePath, std::string_view content,
                            std::string* error) {
  const fs::path path(filePath);
  // Deleting first means that a link at the path is replaced itself, leaving its target untouched.
  // If the write then fails, the old content is already gone.
  if (!DeleteFile(filePath, error))
    return false;
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes the buffer, so the test after it covers opening, writing and flushing.
  out.close();
  if (!out)
    return Fail(error, path.string() + ": cannot write");
  return true;
}

bool IOUtil::DeleteFile(std::string_view filePath, std::string* error) {
  const fs::path path(filePath);
  std::error_code ec;
  // fs::remove would also delete an empty folder, so folders are refused first. symlink_status
  // does not follow links, so a link to a folder can still be deleted.
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    return Fail(error, path.string() + ": is a folder");
  }
  fs::remove(path, ec);
  if (ec)
    return Fail(error, path, ec);
  return true;
}

bool IOUtil::CopyDirectory(std::string_view sourceDirName, std::string_view destDirName,
                           std::string* error) {
  std::error_code ec;
  const fs::path source = Normal(sourceDirName, ec);
  if (ec || !fs::is_directory(source, ec)) {
    return Fail(error, std::string(sourceDirName) + ": no such folder");
  }
  const fs::path destination = Normal(destDirName, ec);
  if (ec)
    return Fail(error, std::string(destDirName) + ": " + ec.message());
  // Copying a folder into itself would never end.
  const auto mismatch =
      std::mismatch(source.begin(), source.end(), destination.begin(), destination.end());
  // Whole components are compared: with source /a/b, the destinations /a/b and /a/b/c are refused,
  // but /a/bc is accepted.
  if (mismatch.first == source.end()) {
    return Fail(error, destination.string() + ": inside the folder it copies");
  }
  return CopyTree(source, destination, error);
}

std::optional<std::string> IOUtil::GetFileText(std::string_view m_LocalVersionPath) {
  const fs::path path(m_LocalVersionPath);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gives an empty text: inserting no characters sets the fail bit of `text`, not of
  // `in`.
  if (!in)
    return std::nullopt;
  return std::move(text).str();
}

#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small file helpers. The operations that can fail return false and say why in `error`.
class IOUtil {
 public:
  // Replaces whatever file is at the path with `content` (UTF-8, no byte-order mark).
  static bool CreateTextFile(std::string_view filePath, std::string_view content,
                             std::string* error = nullptr);
  // Deletes the file if there is one; a missing file is no error.
  static bool DeleteFile(std::string_view filePath, std::string* error = nullptr);
  // Copies the files of a folder tree into another, creating folders as needed. Files that
  // already exist in the destination are kept, ".meta" files (any case) are skipped, and the
  // copies are made writable by their owner. Symbolic links to folders are not followed, and
  // a destination inside the source is refused.
  static bool CopyDirectory(std::string_view sourceDirName, std::string_view destDirName,
                            std::string* error = nullptr);
  // The whole file; nothing when it cannot be read.
  static std::optional<std::string> GetFileText(std::string_view m_LocalVersionPath);
};

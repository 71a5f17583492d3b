#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The bytes of a regular file of at most `maxBytes`; nothing, with why in `problem`, for anything
// else: a FIFO, a device or a folder (opened without blocking and refused before any read, so it
// can neither hang nor stream forever), a larger file (refused before reading), or a read error.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes,
                                           std::string& problem);
// As ReadRegularFile, for `name` in the open folder `dirFd` (AT_FDCWD for the working folder).
// When there is no such file, errno is ENOENT after the call.
std::optional<std::string> ReadRegularFileAt(int dirFd, const std::string& name, size_t maxBytes,
                                             std::string& problem);

}  // namespace engine

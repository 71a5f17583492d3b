#pragma once

#include <cstdlib>
#include <filesystem>

namespace fuzz {

// A folder of this process's own under the temporary folder, made on first use. Targets that
// feed a file to its reader write it here.
const std::filesystem::path& WorkFolder();
// Empties WorkFolder.
void ClearWorkFolder();
// Writes `bytes` to `file`, replacing it.
void WriteFile(const std::filesystem::path& file, const char* bytes, size_t size);

// A broken property: libFuzzer keeps the input that made it.
[[noreturn]] inline void Broken() {
  std::abort();
}

}  // namespace fuzz

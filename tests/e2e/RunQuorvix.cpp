/*
 * Runs a program through the shell, with its input redirected from a temporary file, and gathers
 * its output and exit code in one result.
 */
#include "RunQuorvix.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "support/TempDir.h"

namespace test {

RunResult RunQuorvix(const std::string& executable, const std::string& args,
                     const std::string& input, const std::filesystem::path& errFile) {
  TempDir dir;
  WriteFile(dir / "in.txt", input);
  const std::string command =
      executable + " " + args + " < " + (dir / "in.txt").string() + " 2> " + errFile.string();
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return result;
  std::array<char, 4096> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    result.out.append(buffer.data(), n);
  // pclose waits for the command to end. A code of -1 means no normal exit, or that popen failed.
  const int status = pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace test

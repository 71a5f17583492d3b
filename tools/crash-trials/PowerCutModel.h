#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace trials {

// One file operation of the game, as the trace library recorded it (FileTrace.cpp), or "ack": the
// driver had the game's answer to a command that saved.
struct FileOp {
  enum class Kind {
    Open,
    Write,
    PWrite,
    Truncate,
    Sync,
    Close,
    Mkdir,
    Rename,
    Link,
    Unlink,
    Rmdir,
    Ack
  };
  Kind kind = Kind::Ack;
  int fd = -1;
  int flags = 0;
  long long offset = 0;
  std::string path;  // relative to the traced folder
  std::string to;    // rename and link
  std::string bytes;
};

// The records of a trace of the folder `root`; false, with the reason in `error`, when the text is
// no trace.
bool ParseTrace(const std::string& text, const std::filesystem::path& root,
                std::vector<FileOp>& ops, std::string& error);

// A folder tree as the program sees it and as a power cut would leave it: a file's bytes count
// only up to its last fsync, a name made, renamed or removed only once its folder was synced.
// What was there before the trace counts as synced.
class PowerCutModel {
 public:
  // Reads the tree under `root` as it is now.
  explicit PowerCutModel(const std::filesystem::path& root);

  void Apply(const FileOp& op);
  // The bytes of the file `path` as the program sees it now; false when there is none.
  bool Current(const std::string& path, std::string& bytes) const;
  // Writes the tree a power cut now would leave into the empty folder `into` (folders 0700).
  void BuildAfterPowerCut(const std::filesystem::path& into) const;
  // Every file as the program sees it now, by path: to compare with the real tree.
  std::map<std::string, std::string> Files() const;

 private:
  struct Node {
    bool folder = false;
    std::string bytes, synced;
    std::map<std::string, int> names, syncedNames;
  };
  struct Open {
    int node = -1;
    long long offset = 0;
    bool append = false;
  };
  int Find(const std::string& path) const;
  // The folder holding `path` and the last part of it; -1 when the folder is missing.
  int Parent(const std::string& path, std::string& name) const;
  void Read(const std::filesystem::path& dir, int node);
  void Build(const std::filesystem::path& dir, int node) const;
  void Collect(const std::string& prefix, int node, std::map<std::string, std::string>& out) const;

  std::vector<Node> nodes_;
  std::map<int, Open> open_;
};

}  // namespace trials

/*
 * Replays recorded file operations on a folder tree in memory and rebuilds what a power cut would
 * leave of it. ParseTrace turns the record into a list of operations, the constructor loads the
 * starting folder, and Apply carries out one operation at a time. Every node keeps two states:
 * bytes and names as the running program sees them, and synced and syncedNames as the last sync of
 * that node left them. Current and Files show the first, BuildAfterPowerCut writes the second. A
 * new file therefore survives whole only if both it and its folder were synced.
 */
#include "PowerCutModel.h"

#include "GameRuns.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace trials {
namespace {

namespace fs = std::filesystem;

// Empty fields are kept and there is at least one field, so fields[0] exists even for an empty
// line. "sync\t5" gives "sync" and "5".
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

bool ParseTrace(const std::string& text, const fs::path& root, std::vector<FileOp>& ops,
                std::string& error) {
  using Kind = FileOp::Kind;
  // The number beside each kind is its count of fields, the verb included.
  static const std::map<std::string, std::pair<Kind, size_t>> kKinds = {
      {"open", {Kind::Open, 4}},     {"write", {Kind::Write, 3}},
      {"pwrite", {Kind::PWrite, 4}}, {"truncate", {Kind::Truncate, 3}},
      {"sync", {Kind::Sync, 2}},     {"close", {Kind::Close, 2}},
      {"mkdir", {Kind::Mkdir, 2}},   {"rename", {Kind::Rename, 3}},
      {"link", {Kind::Link, 3}},     {"unlink", {Kind::Unlink, 2}},
      {"rmdir", {Kind::Rmdir, 2}},   {"ack", {Kind::Ack, 1}},
  };
  const std::string prefix = root.string() + "/";
  // Paths become relative to the root: with root "/d", "/d/a/b" turns into "a/b" and "/d" into
  // ".". A path outside gets an extra leading slash, which matches no name in the tree.
  auto relative = [&](const std::string& path) {
    if (path == root.string())
      return std::string(".");
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : "/" + path;
  };
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      error = "a record without its end at byte " + std::to_string(at);
      return false;
    }
    const std::vector<std::string> fields = Fields(text.substr(at, end - at));
    at = end + 1;
    const auto kind = kKinds.find(fields[0]);
    if (kind == kKinds.end() || fields.size() != kind->second.second) {
      error = "an unknown record \"" + fields[0] + "\"";
      return false;
    }
    FileOp op;
    op.kind = kind->second.first;
    switch (op.kind) {
      case Kind::Open:
        op.fd = std::stoi(fields[1]);
        op.path = relative(fields[2]);
        op.flags = std::stoi(fields[3]);
        break;
      case Kind::Write:
      case Kind::PWrite: {
        op.fd = std::stoi(fields[1]);
        op.offset = op.kind == Kind::PWrite ? std::stoll(fields[2]) : 0;
        // The length is the last field in both layouts, after the offset in a pwrite.
        const size_t length = std::stoul(fields.back());
        if (at + length > text.size()) {
          error = "a write whose bytes are cut short";
          return false;
        }
        // The bytes are taken by count, as they may hold tabs and newlines themselves. After the
        // 10 byte header "write\t5\t3\n", three bytes are read and the next record starts at 13.
        op.bytes = text.substr(at, length);
        at += length;
        break;
      }
      case Kind::Truncate:
        op.fd = std::stoi(fields[1]);
        op.offset = std::stoll(fields[2]);
        break;
      case Kind::Sync:
      case Kind::Close:
        op.fd = std::stoi(fields[1]);
        break;
      case Kind::Rename:
      case Kind::Link:
        op.path = relative(fields[1]);
        op.to = relative(fields[2]);
        break;
      case Kind::Mkdir:
      case Kind::Unlink:
      case Kind::Rmdir:
        op.path = relative(fields[1]);
        break;
      case Kind::Ack:
        break;
    }
    ops.push_back(std::move(op));
  }
  return true;
}

PowerCutModel::PowerCutModel(const fs::path& root) {
  // Node 0 is the root, and nodes refer to each other by index. Nodes are never removed, so an
  // index stays valid after its last name is gone.
  nodes_.push_back(Node{true, {}, {}, {}, {}});
  Read(root, 0);
}

void PowerCutModel::Read(const fs::path& dir, int node) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    const int child = static_cast<int>(nodes_.size());
    Node made;
    made.folder = entry.is_directory();
    if (!made.folder)
      made.bytes = made.synced = ReadWhole(entry.path());
    nodes_.push_back(std::move(made));
    // Looked up by index each time, because adding nodes may move the vector's storage and would
    // break a kept reference.
    nodes_[node].names[entry.path().filename().string()] = child;
    if (nodes_[child].folder)
      Read(entry.path(), child);
  }
  // What the folder held at the start counts as already safe on disk.
  nodes_[node].syncedNames = nodes_[node].names;
}

// Gives -1 for a missing part and for a path that leads through a file.
int PowerCutModel::Find(const std::string& path) const {
  if (path == ".")
    return 0;
  int node = 0;
  for (const fs::path& part : fs::path(path)) {
    const auto found = nodes_[node].names.find(part.string());
    if (!nodes_[node].folder || found == nodes_[node].names.end())
      return -1;
    node = found->second;
  }
  return node;
}

// For "a/b" sets `name` to "b" and returns the node of "a"; a path of one part lies in the root.
// `name` is set even when the folder is not found and -1 comes back.
int PowerCutModel::Parent(const std::string& path, std::string& name) const {
  const fs::path p(path);
  name = p.filename().string();
  return p.has_parent_path() ? Find(p.parent_path().string()) : 0;
}

// An operation whose descriptor or folder is unknown to the model is passed over without an error.
void PowerCutModel::Apply(const FileOp& op) {
  using Kind = FileOp::Kind;
  std::string name;
  switch (op.kind) {
    case Kind::Open: {
      int node = Find(op.path);
      if (node < 0) {
        const int parent = Parent(op.path, name);
        if (parent < 0 || (op.flags & O_CREAT) == 0)
          return;
        node = static_cast<int>(nodes_.size());
        nodes_.push_back(Node{});
        // Entered only in the current names, so a power cut loses the new file until its folder is
        // synced.
        nodes_[parent].names[name] = node;
      }
      // Only the current bytes go; the synced ones stay, so a cut before the next sync brings the
      // old content back.
      if ((op.flags & O_TRUNC) != 0 && !nodes_[node].folder)
        nodes_[node].bytes.clear();
      open_[op.fd] = Open{node, 0, (op.flags & O_APPEND) != 0};
      return;
    }
    case Kind::Write:
    case Kind::PWrite: {
      const auto it = open_.find(op.fd);
      if (it == open_.end())
        return;
      std::string& bytes = nodes_[it->second.node].bytes;
      long long& offset = it->second.offset;
      // pwrite brings its own position, an append descriptor writes at the current end, and others
      // go on from their offset.
      const long long at = op.kind == Kind::PWrite ? op.offset
                           : it->second.append     ? static_cast<long long>(bytes.size())
                                                   : offset;
      // A gap is filled with zeros: two bytes written at 5 into a 3 byte file make it 7 long, with
      // zeros at 3 and 4.
      if (bytes.size() < static_cast<size_t>(at) + op.bytes.size())
        bytes.resize(static_cast<size_t>(at) + op.bytes.size(), '\0');
      bytes.replace(static_cast<size_t>(at), op.bytes.size(), op.bytes);
      if (op.kind == Kind::Write)
        offset = at + static_cast<long long>(op.bytes.size());
      return;
    }
    case Kind::Truncate:
      if (const auto it = open_.find(op.fd); it != open_.end())
        nodes_[it->second.node].bytes.resize(static_cast<size_t>(op.offset), '\0');
      return;
    case Kind::Sync:
      if (const auto it = open_.find(op.fd); it != open_.end()) {
        Node& node = nodes_[it->second.node];
        // Copies both states, so the same step serves files and folders. Syncing a folder fixes
        // its names only, not the contents of the files they lead to.
        node.synced = node.bytes;
        node.syncedNames = node.names;
      }
      return;
    case Kind::Close:
      open_.erase(op.fd);
      return;
    case Kind::Mkdir: {
      const int parent = Parent(op.path, name);
      if (parent < 0)
        return;
      nodes_[parent].names[name] = static_cast<int>(nodes_.size());
      nodes_.push_back(Node{true, {}, {}, {}, {}});
      return;
    }
    case Kind::Rename:
    case Kind::Link: {
      const int node = Find(op.path);
      std::string to;
      const int from = Parent(op.path, name);
      const int into = Parent(op.to, to);
      if (node < 0 || from < 0 || into < 0)
        return;
      // Erased before the new name is set, so renaming a file to its own name keeps it. The synced
      // names of both folders still show the old state until each is synced.
      if (op.kind == Kind::Rename)
        nodes_[from].names.erase(name);
      nodes_[into].names[to] = node;
      return;
    }
    case Kind::Unlink:
    case Kind::Rmdir:
      // Only the name goes; other links and open descriptors still reach the node.
      if (const int parent = Parent(op.path, name); parent >= 0)
        nodes_[parent].names.erase(name);
      return;
    case Kind::Ack:
      return;
  }
}

// Gives the content the running program would read, synced or not; `bytes` is left alone when the
// answer is false.
bool PowerCutModel::Current(const std::string& path, std::string& bytes) const {
  const int node = Find(path);
  if (node < 0 || nodes_[node].folder)
    return false;
  bytes = nodes_[node].bytes;
  return true;
}

void PowerCutModel::BuildAfterPowerCut(const fs::path& into) const {
  Build(into, 0);
}

// Follows the synced names and bytes alone, so a file whose folder was synced but whose content
// never was comes out empty. `into` has to exist already, since only the folders below it are
// made.
void PowerCutModel::Build(const fs::path& dir, int node) const {
  for (const auto& [name, child] : nodes_[node].syncedNames) {
    const fs::path path = dir / name;
    if (nodes_[child].folder) {
      mkdir(path.c_str(), 0700);
      Build(path, child);
      continue;
    }
    std::ofstream out(path, std::ios::binary);
    out << nodes_[child].synced;
    chmod(path.c_str(), 0600);
  }
}

// Lists the current files by path from the root, such as "a/b"; folders show only as prefixes, so
// an empty one leaves no entry.
std::map<std::string, std::string> PowerCutModel::Files() const {
  std::map<std::string, std::string> files;
  Collect("", 0, files);
  return files;
}

void PowerCutModel::Collect(const std::string& prefix, int node,
                            std::map<std::string, std::string>& out) const {
  for (const auto& [name, child] : nodes_[node].names) {
    if (nodes_[child].folder)
      Collect(prefix + name + "/", child, out);
    else
      out[prefix + name] = nodes_[child].bytes;
  }
}

}  // namespace trials

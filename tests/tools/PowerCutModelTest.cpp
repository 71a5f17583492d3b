/*
 * Feeds lists of file operations to the power-cut model and compares the tree it leaves with the
 * one a real cut may leave. The rule under test has two halves: a file's bytes last only if the
 * file was synced, and a name made, changed or removed lasts only if its folder was synced. The
 * last test covers the text form in which such operations are recorded.
 */
#include "PowerCutModel.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using trials::FileOp;
using trials::PowerCutModel;
using Kind = FileOp::Kind;

// The default flags make a new file for writing; to sync a folder, a case opens it with O_RDONLY |
// O_DIRECTORY instead.
FileOp Open(int fd, const std::string& path, int flags = O_WRONLY | O_CREAT | O_EXCL) {
  FileOp op;
  op.kind = Kind::Open;
  op.fd = fd;
  op.path = path;
  op.flags = flags;
  return op;
}

FileOp OnFd(Kind kind, int fd, const std::string& bytes = {}) {
  FileOp op;
  op.kind = kind;
  op.fd = fd;
  op.bytes = bytes;
  return op;
}

// Only a rename uses the second path; for the other kinds it stays empty.
FileOp OnPath(Kind kind, const std::string& path, const std::string& to = {}) {
  FileOp op;
  op.kind = kind;
  op.path = path;
  op.to = to;
  return op;
}

// What the tree holds after a power cut at the end of `ops`, file by file.
std::map<std::string, std::string> AfterCut(const std::filesystem::path& before,
                                            const std::vector<FileOp>& ops,
                                            const std::filesystem::path& into) {
  PowerCutModel model(before);
  for (const FileOp& op : ops)
    model.Apply(op);
  std::filesystem::create_directories(into);
  model.BuildAfterPowerCut(into);
  // A second model is used just to read the rebuilt tree back as a map from path to bytes.
  return PowerCutModel(into).Files();
}

TEST(PowerCutModelTest, OnlyWhatWasSyncedSurvives) {
  // A save as the store makes it, with one sync or another left out.
  const auto save = [](bool syncFile, bool syncFolder) {
    // Descriptor 3 is the temporary file and 4 its folder. Syncing 3 keeps the bytes, syncing 4
    // keeps the rename, and a lasting save needs both.
    std::vector<FileOp> ops = {Open(3, "data/prefs.json.tmp-1"), OnFd(Kind::Write, 3, "new")};
    if (syncFile)
      ops.push_back(OnFd(Kind::Sync, 3));
    ops.push_back(OnFd(Kind::Close, 3));
    ops.push_back(OnPath(Kind::Rename, "data/prefs.json.tmp-1", "data/prefs.json"));
    ops.push_back(Open(4, "data", O_RDONLY | O_DIRECTORY));
    if (syncFolder)
      ops.push_back(OnFd(Kind::Sync, 4));
    return ops;
  };
  struct Case {
    const char* name;
    std::vector<FileOp> ops;
    std::map<std::string, std::string> left;
  };
  // In the case of the unsynced parent, made/f is synced itself but still lost, since the folder
  // it is in has no lasting name. The case after it needs three syncs: the parent for the folder's
  // name, the file for its bytes, and the folder for the file's name.
  const std::vector<Case> cases = {
      {"nothing synced: the old file", save(false, false), {{"data/prefs.json", "old"}}},
      {"the file only: the rename is not kept", save(true, false), {{"data/prefs.json", "old"}}},
      {"the folder only: the name is kept, its bytes are not",
       save(false, true),
       {{"data/prefs.json", ""}}},
      {"both: the new file", save(true, true), {{"data/prefs.json", "new"}}},
      {"a folder made, its parent not synced",
       {OnPath(Kind::Mkdir, "made"), Open(5, "made/f"), OnFd(Kind::Write, 5, "x"),
        OnFd(Kind::Sync, 5)},
       {{"data/prefs.json", "old"}}},
      {"a folder made and synced in its parent",
       {OnPath(Kind::Mkdir, "made"), Open(5, ".", O_RDONLY | O_DIRECTORY), OnFd(Kind::Sync, 5),
        Open(6, "made/f"), OnFd(Kind::Write, 6, "x"), OnFd(Kind::Sync, 6),
        Open(7, "made", O_RDONLY | O_DIRECTORY), OnFd(Kind::Sync, 7)},
       {{"data/prefs.json", "old"}, {"made/f", "x"}}},
      {"a removal not synced: the file stays",
       {OnPath(Kind::Unlink, "data/prefs.json")},
       {{"data/prefs.json", "old"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so each case starts from a tree holding only the old file.
    test::TempDir dir;
    test::WriteFile(dir / "before/data/prefs.json", "old");
    EXPECT_EQ(AfterCut(dir / "before", c.ops, dir / "after"), c.left);
  }
}

TEST(PowerCutModelTest, ATraceReadsBackWithTheBytesOfItsWrites) {
  // Fields are split by tabs, but a write is followed by exactly as many raw bytes as it
  // announces. Here the 5 bytes are a, line break, b, tab, c, and the sync record begins right
  // after them with no line break between.
  const std::string trace =
      "open\t3\t/root/data/p\t577\nwrite\t3\t5\na\nb\tcsync\t3\nrename\t/root/data/p\t/root/data/"
      "q\n"
      "ack\n";
  std::vector<FileOp> ops;
  std::string error;
  ASSERT_TRUE(trials::ParseTrace(trace, "/root", ops, error)) << error;
  ASSERT_EQ(ops.size(), 5u);
  // Paths come back relative to the root that was passed in, as the model uses them.
  EXPECT_EQ(ops[0].path, "data/p");
  EXPECT_EQ(ops[1].bytes, "a\nb\tc");
  EXPECT_EQ(ops[2].kind, Kind::Sync);
  EXPECT_EQ(ops[3].to, "data/q");
  EXPECT_EQ(ops[4].kind, Kind::Ack);

  // Nine bytes are announced and only five follow; the next line has an operation the parser does
  // not know. Both must be refused rather than skipped.
  EXPECT_FALSE(trials::ParseTrace("write\t3\t9\nshort", "/root", ops, error));
  EXPECT_FALSE(trials::ParseTrace("chmod\t/root/x\n", "/root", ops, error));
}

}  // namespace

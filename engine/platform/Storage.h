#pragma once

namespace engine {

// Where the data folder's files are kept for good. On the desktop a written file is on disk once
// it is synced; in the browser the folder is a copy in memory of IndexedDB, written back here.
class Storage {
 public:
  // After a file in the data folder was replaced: makes the change last (in the browser, one
  // write back of the folder, queued behind one that is running).
  static void Persist();
};

}  // namespace engine

#include <emscripten.h>

#include "engine/platform/Storage.h"

namespace engine {

// The page mounts IndexedDB at the data folder and says how to write it back (its page script);
// under node the folder is the real one and there is nothing to do.
void Storage::Persist() {
  EM_ASM({
    if (Module.enginePersist)
      Module.enginePersist();
  });
}

}  // namespace engine

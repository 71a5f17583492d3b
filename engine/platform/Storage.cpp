#include "engine/platform/Storage.h"

namespace engine {

// The file's and the folder's fsync already made it last.
void Storage::Persist() {}

}  // namespace engine

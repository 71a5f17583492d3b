#pragma once

#include <cstddef>

// Compares and hashes an int-valued event identifier as its integer value, so a map lookup never
// converts the key to anything else. Serves as both the hasher and the equality of a map.
template <class Id>
struct EnumKeyComparer {
  bool operator()(Id x, Id y) const { return static_cast<int>(x) == static_cast<int>(y); }
  std::size_t operator()(Id id) const { return static_cast<std::size_t>(static_cast<int>(id)); }
};

/*
 * Scales refill values to the base: 16 gives 2, 4, 8, 16.
 */
#include "board/RefillCandidates.h"

std::vector<int> RefillCandidates(int base) {
  // Base 8 would otherwise yield 1, which is no tile kind.
  if (base < 9)
    return {2, 4};
  return {base / 8, base / 4, base / 2, base};
}

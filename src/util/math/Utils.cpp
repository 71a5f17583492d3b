/*
 * Counts halvings until the value reaches 1: 10, 5, 2, 1 gives 3.
 */
#include "util/math/Utils.h"

int Utils::Log2(int value) {
  int halvings = 0;
  while (value > 1) {
    value >>= 1;
    ++halvings;
  }
  return halvings;
}

#pragma once

#include <vector>

// The values a refill draws from after a turn on base value `base`. Below the board model, so
// that the board's sources mend a saved board with the same draw as a turn.
std::vector<int> RefillCandidates(int base);

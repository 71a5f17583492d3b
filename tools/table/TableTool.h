#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// quorvix-table: turns a CSV sheet into a table file and back.
//   pack IN.csv OUT   writes the table file OUT (nothing is written when IN is refused)
//   unpack IN         prints the table file IN as CSV
// Returns the exit code: 0 done, 1 refused input, 2 wrong use.
int RunTableTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

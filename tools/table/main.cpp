/*
 * Passes the command-line arguments, without the program name, to RunTableTool.
 */
#include <iostream>
#include <string>
#include <vector>

#include "table/TableTool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunTableTool(args, std::cout, std::cerr);
}

#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace test {

// A listener receiver that records every call as "<name>.<handler>(<arguments>)" in a journal
// shared by several receivers, so a test reads the order of calls across them.
struct ListenerRecorder {
  std::string name;
  std::vector<std::string>* journal = nullptr;

  void OnNone() { journal->push_back(name + ".OnNone()"); }
  void OnInt(int n) { journal->push_back(name + ".OnInt(" + std::to_string(n) + ")"); }
  void OnOtherInt(int n) { journal->push_back(name + ".OnOtherInt(" + std::to_string(n) + ")"); }
  void OnFloat(float f) { journal->push_back(name + ".OnFloat(" + std::to_string(f) + ")"); }
  void OnThrow(int) { throw std::runtime_error("broken handler"); }
  void OnFour(int a, float b, const std::string& c, bool d) const {
    journal->push_back(name + ".OnFour(" + std::to_string(a) + "," + std::to_string(b) + "," + c +
                       "," + (d ? "true" : "false") + ")");
  }
};

}  // namespace test

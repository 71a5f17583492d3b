/*
 * A component for tests that notes the order in which its callbacks are called and can run a
 * test's own code in the middle of an update.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace test {

// Logs each host callback as "name:callback" into a shared list.
class Recorder : public engine::Component {
 public:
  Recorder() = default;
  Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}

  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void Start() override { Add("start"); }
  void Update() override {
    // Logged before onUpdate runs, so whatever that triggers comes later in the list.
    Add("update");
    if (onUpdate)
      onUpdate();
  }
  void LateUpdate() override { Add("late"); }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }
  void OnApplicationPause(bool paused) override { Add(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Add("quit"); }

  std::function<void()> onUpdate;

 private:
  void Add(const char* what) {
    if (log_ != nullptr)
      log_->push_back(name_ + ":" + what);
  }
  // Not owned, so the list has to outlive the component; when null, nothing is logged.
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
};

}  // namespace test

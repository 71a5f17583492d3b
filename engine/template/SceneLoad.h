#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

// An asynchronous scene change, started with SceneLoad::Start. The scene file is read on a later
// frame and its roots are built one a frame while the current scene plays on; the new scene
// replaces the current one at the start of the frame after the last root is built.
//
// Progress: 0 until the file is read, then up to 0.9 as roots are built; 0.9 for the one frame
// the built scene waits to replace the current one; 1 once it is live (IsDone). A load that
// fails (missing or malformed scene, or another load under way) logs why, keeps the current
// scene and reads Failed; its progress stays where it was.
class SceneLoad {
 public:
  // Starts loading the scene asset "Scenes/<name>" into `world`, driven by the running app's
  // input phase. One load at a time: a second one while the first runs fails at once.
  static std::shared_ptr<const SceneLoad> Start(World& world, std::string_view name);
  // Whether a load is under way.
  static bool Busy();

  const std::string& Name() const { return name_; }
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }

  explicit SceneLoad(std::string name) : name_(std::move(name)) {}

 private:
  friend class SceneLoader;

  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace engine

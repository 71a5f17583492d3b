#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/EventList.h"
#include "engine/ui/Label.h"

namespace engine {

class Button;

// Each click of the button on its node (the one there when it is enabled) shows the next of
// `texts` on the target label, round and round (the demo scene's button).
class ClickTextCycler : public Component {
 public:
  Handle<Label> target;
  std::vector<std::string> texts;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Next();

  Handle<Button> button_;
  EventList<>::Id listener_ = 0;
  size_t next_ = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"

// Shows the text of `key` in the current language (Lang) on the label of its node, and shows it
// anew whenever the language changes while it is enabled.
class LangText : public engine::Component {
 public:
  std::string key;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Show();

  uint64_t shown_ = 0;
};

/*
 * Polls the language generation each late update and rewrites the label only when it differs.
 */
#include "widgets/LangText.h"

#include "engine/log/Log.h"
#include "engine/object/Node.h"
#include "engine/ui/Label.h"
#include "res/Lang.h"

void LangText::OnEnable() {
  Show();
}

void LangText::LateUpdate() {
  if (shown_ != Lang::Generation())
    Show();
}

void LangText::Show() {
  // Stored before the lookup, so a missing label is not reported again every frame.
  shown_ = Lang::Generation();
  if (auto* label = GetNode().GetComponent<engine::Label>()) {
    label->SetText(Lang::Text(key));
  } else {
    engine::Log::Error("LangText: the node " + GetNode().Name() + " has no label for \"" + key +
                       "\"");
  }
}

#include "player/LanguageSettings.h"

#include <algorithm>
#include <string>

#include "engine/app/AppFacts.h"
#include "player/DataMgr.h"
#include "res/Lang.h"

namespace {

bool Known(std::string_view code) {
  return std::find(Lang::Codes().begin(), Lang::Codes().end(), code) != Lang::Codes().end();
}

}  // namespace

void LanguageSettings::Apply() {
  const std::string& chosen = DataMgr::Instance().playerInfo.language;
  // A code this version does not know (a later one's, or a damaged one) follows the system.
  Lang::Use(Known(chosen) ? std::string_view(chosen)
                          : Lang::ForLocale(engine::AppFacts::MessagesLocale()));
}

void LanguageSettings::Set(std::string_view code) {
  if (!Known(code))
    return;
  DataMgr::Instance().playerInfo.language = std::string(code);
  Apply();
}

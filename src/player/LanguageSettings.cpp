#include "player/LanguageSettings.h"

#include <algorithm>
#include <string>

#include "engine/app/AppFacts.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "player/DataMgr.h"
#include "res/Lang.h"

namespace {

constexpr int kProbeSize = 28;

bool Known(std::string_view code) {
  return std::find(Lang::Codes().begin(), Lang::Codes().end(), code) != Lang::Codes().end();
}

// Whether the interface's fonts have the letters of the language's own name: Chinese needs the
// CJK font, and without it every text would show as boxes.
bool CanShow(std::string_view code) {
  engine::Font* font = engine::Font::Get(kProbeSize);
  if (font == nullptr)
    return true;  // no font at all: no language reads better than another
  for (char32_t c : engine::TextLayout::DecodeUtf8(Lang::TextIn(code, "language.name"))) {
    if (!font->Provides(c))
      return false;
  }
  return true;
}

}  // namespace

void LanguageSettings::Apply() {
  const std::string& chosen = DataMgr::Instance().playerInfo.language;
  // A code this version does not know (a later one's, or a damaged one) follows the system.
  std::string_view code = Known(chosen) ? std::string_view(chosen)
                                        : Lang::ForLocale(engine::AppFacts::MessagesLocale());
  if (code != Lang::kEnglish && !CanShow(code)) {
    engine::Log::Warning("the texts in \"" + std::string(code) +
                         "\" cannot be shown: the fonts lack their letters (the CJK font is the "
                         "setting font_cjk), so the game plays in English");
    code = Lang::kEnglish;
  }
  Lang::Use(code);
}

void LanguageSettings::Set(std::string_view code) {
  if (!Known(code))
    return;
  DataMgr::Instance().playerInfo.language = std::string(code);
  Apply();
}

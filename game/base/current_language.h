#pragma once
// The interface language in use. The language service (LanguageMgr) chooses, stores and announces
// it; the language table reads it here, below the tables, so that translating a key needs nothing
// from the layers above.
#include "game/base/game_enums.h"

namespace kerbside {

SystemLanguage CurrentLanguage();
void SetCurrentLanguage(SystemLanguage language);

}  // namespace kerbside

/*
 * Holds the interface language as one process-wide value, English until SetCurrentLanguage
 * replaces it.
 */
#include "game/base/current_language.h"

namespace kerbside {
namespace {
SystemLanguage current = SystemLanguage::English;
}  // namespace

SystemLanguage CurrentLanguage() {
    return current;
}

void SetCurrentLanguage(SystemLanguage language) {
    current = language;
}

}  // namespace kerbside

/*
 * Routes visible text through the widget's LangProxy, which is added on first use and reused
 * afterwards, so a widget remembers the last key set; a null widget or node is ignored.
 */
#include "game/services/util.h"

#include "game/services/lang_proxy.h"

namespace kerbside {

void Util::SetText(engine::Text* text, const std::string& key) {
    if (!text) return;
    LangProxy* proxy = text->gameObject().GetOrAddComponent<LangProxy>();
    proxy->SetKey(key);
}

void Util::SetTextFormat(engine::Text* text, const std::string& key,
                         const std::vector<std::string>& args) {
    if (!text) return;
    LangProxy* proxy = text->gameObject().GetOrAddComponent<LangProxy>();
    proxy->SetKey(key, args);
}

void Util::SetScale(engine::Transform* node, float s) {
    if (node) node->SetLocalScale(glm::vec3(s));
}

}  // namespace kerbside

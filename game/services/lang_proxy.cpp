/*
 * Keeps a Text component showing the translation of a key, and looks it up again whenever
 * LangChange arrives. The key comes from the scene block, from the label's own text or from
 * SetKey, which marks the proxy dynamic so that the first two no longer replace it.
 */
#include "game/services/lang_proxy.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "game/data/ref_language.h"

namespace kerbside {

void LangProxy::Awake() {
    txt = gameObject().GetComponent<engine::Text>();
    if (!txt) return;
    if (!isDynamic) {
        // The label's text must be read as a key before Refresh overwrites it with the
        // translation.
        langKey = key.empty() ? txt->GetText() : key;
        Refresh();
    }
    Send::RegisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
}

void LangProxy::OnDestroy() {
    Send::UnregisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
}

void LangProxy::SetKey(const std::string& newKey) {
    langKey = newKey;
    // Drops arguments left by an earlier key, or Refresh would still format with them.
    langValue.reset();
    isDynamic = true;
    Refresh();
}

void LangProxy::SetKey(const std::string& newKey, const std::vector<std::string>& args) {
    langKey = newKey;
    langValue = args;
    isDynamic = true;
    Refresh();
}

void LangProxy::Refresh() {
    // SetKey may be called before Awake has found the Text.
    if (!txt) txt = gameObject().GetComponent<engine::Text>();
    if (!txt) return;
    txt->SetText(langValue ? RefLanguage::GetValueParam(langKey, *langValue)
                           : RefLanguage::GetValue(langKey));
}

void LangProxy::OnLangChange(const MsgArgs&) {
    Refresh();
}

void LangProxy::RegisterFactory() {
    engine::ComponentFactories::Register(
        "LangProxy", [](engine::GameObject& object, const nlohmann::json& block) {
            LangProxy* proxy = object.GetOrAddComponent<LangProxy>();
            proxy->key = engine::JsonString(block, "key", "");
            if (!proxy->key.empty() && !proxy->IsDynamic()) {
                proxy->langKey = proxy->key;
                proxy->Refresh();
            }
        });
}

}  // namespace kerbside

#pragma once
// Keeps a text widget in the current language. A proxy with an authored key (or, without one, the
// widget's authored text) shows it translated when it wakes; once code has set the text through
// Util.SetText / SetTextFormat the proxy shows that key instead. On every LangChange it shows its
// key again, translated, with its arguments when it has some.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "game/base/send.h"

namespace kerbside {

class LangProxy : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Code sets the text: the key (and arguments) to show from now on.
    void SetKey(const std::string& newKey);
    void SetKey(const std::string& newKey, const std::vector<std::string>& args);
    // Shows langKey translated into the current language.
    void Refresh();

    const std::string& LangKey() const { return langKey; }
    bool IsDynamic() const { return isDynamic; }

    std::string key;  // authored key, may be empty
    // Registers the "LangProxy" component block ({"type": "LangProxy", "key": "..."}) for
    // templates.
    static void RegisterFactory();

private:
    void OnLangChange(const MsgArgs& args);

    std::string langKey;
    std::optional<std::vector<std::string>> langValue;
    bool isDynamic = false;
    engine::Text* txt = nullptr;
};

}  // namespace kerbside

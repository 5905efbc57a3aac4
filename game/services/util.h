#pragma once
// View helpers every window and view uses: widgets by path, and the two text setters through which
// all visible text goes. A text set here is translated into the current language and keeps its key
// (and arguments) in the widget's LangProxy, so it is translated again when the language changes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "game/base/text_format.h"

namespace kerbside {

class Util {
public:
    // The component T of the descendant at the slash-separated path, or nullptr.
    template <typename T>
    static T* GetChildControl(engine::GameObject* object, std::string_view path) {
        if (!object) return nullptr;
        engine::Transform* t = path.empty() ? &object->transform() : object->transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    template <typename T>
    static T* AddMissingComponent(engine::GameObject* object) {
        return object ? object->GetOrAddComponent<T>() : nullptr;
    }

    // Shows `key` translated; nothing for a missing widget.
    static void SetText(engine::Text* text, const std::string& key);
    // Shows `key` translated with "{0}", "{1}" ... filled in.
    static void SetTextFormat(engine::Text* text, const std::string& key,
                              const std::vector<std::string>& args);
    template <typename... A>
    static void SetTextFormatArgs(engine::Text* text, const std::string& key, const A&... args) {
        SetTextFormat(text, key, ArgTexts(args...));
    }

    static void SetScale(engine::Transform* node, float s);
};

}  // namespace kerbside

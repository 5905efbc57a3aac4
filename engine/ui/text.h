#pragma once
// A text label on an interface node. The interface toolkit draws it; the game only sets and
// reads its text (through its language helpers).
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {

class Text : public Component {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string_view value) {
        if (text == value) return;
        text = std::string(value);
        version++;
    }
    // Bumped on every change; the toolkit re-shapes only when it moved.
    unsigned Version() const { return version; }

private:
    std::string text;
    unsigned version = 0;
};

}  // namespace engine

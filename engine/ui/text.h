#pragma once
// A text label on an interface node. The game sets and reads its text (through its language
// helpers); the toolkit shapes and rasterises it (see TextRenderer) and draws the result as one
// textured quad. The picture is rendered again only when the text, the size, the colour, the
// effect or the space it wraps in changes; fading the label only changes the quad's alpha.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class TextEffect { None = 0, Outline = 1, Shadow = 2 };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels do not catch taps; their buttons do

    // The longest text a label shows, in bytes: shaping and line breaking grow faster than the
    // text, and a label holds a few lines at most.
    static constexpr size_t MAX_BYTES = 4096;

    const std::string& GetText() const { return text; }
    // A text longer than MAX_BYTES is logged and cut at a character boundary.
    void SetText(std::string_view value);
    // Bumped on every change; the toolkit re-shapes only when it moved.
    unsigned Version() const { return version; }

    float fontSize = 48.f;  // canvas units
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    // Shrinks the size (down to minSize) until the text fits the rect; fontSize is the largest.
    bool bestFit = false;
    float minSize = 16.f;
    float lineSpacing = 1.f;
    TextEffect effect = TextEffect::None;
    glm::vec4 effectColor{0.f, 0.f, 0.f, 0.5f};
    // Outline width or shadow offset (x right, y up), in canvas units.
    glm::vec2 effectDistance{3.f, -3.f};
    // The language the label is written in when it is not the interface's ("ja" for "日本語" in
    // a list of languages), so its characters take that language's face; empty: the interface's.
    std::string language;

    void Populate(const RectTransform& rect, UiDrawContext& context) override;

    // The last rendered picture (null before the first draw or for an empty text).
    const std::shared_ptr<Image>& Rendered() const { return rendered; }
    // Size in pixels the text was last rendered at (after best fit).
    float RenderedPixelSize() const { return renderedPixelSize; }
    // Width and height in pixels of the last rendered lines, outline or shadow left out: what
    // must fit the rect.
    glm::vec2 RenderedTextSize() const { return renderedTextSize; }
    int RenderedLineCount() const { return renderedLines; }
    // How many times the label has been rasterised.
    int RenderCount() const { return renderCount; }

private:
    struct Key {
        unsigned version = ~0u;
        float pixelSize = 0.f, maxWidth = 0.f, maxHeight = 0.f, lineSpacing = 0.f,
              minPixelSize = 0.f;
        glm::vec3 rgb{0.f};
        glm::vec4 effectColor{0.f};
        glm::vec2 effectDistance{0.f};
        int flags = 0;
        unsigned languageVersion = 0;
        std::string language;
        bool operator==(const Key&) const = default;
    };
    std::string text;
    unsigned version = 0;
    Key lastKey;
    std::shared_ptr<Image> rendered;
    glm::vec2 renderedSize{0.f};
    glm::vec2 renderedTextSize{0.f};
    float renderedPixelSize = 0.f;
    int renderedLines = 0;
    int renderCount = 0;
};

}  // namespace engine

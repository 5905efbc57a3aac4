#pragma once
// Checks every label a player sees under a node, as laid out on the current screen: its text fits
// its box at the size it is drawn (best fit may shrink it down to its minimum, no further; a word
// is never cut in two), and every character has a glyph in the face it is drawn with (no
// missing-glyph box). Run after a layout pass (UiSystem::ForceLayout or a drawn frame).
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_renderer.h"

namespace kerbside::test {

struct TextProblem {
    std::string path;
    std::string text;
    std::string what;
};

inline std::string NodePath(const engine::GameObject& go) {
    std::string path = go.Name();
    for (const engine::Transform* t = go.transform().Parent(); t; t = t->Parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

// Problems of one label drawn at `scale` screen pixels per canvas unit.
inline std::vector<TextProblem> CheckText(const engine::Text& label, float scale) {
    std::vector<TextProblem> out;
    const std::string& text = label.GetText();
    const auto* rect = label.gameObject().GetComponent<engine::RectTransform>();
    if (text.empty() || !rect) return out;
    const std::string path = NodePath(label.gameObject());
    engine::TextRenderer& r = engine::TextRenderer::Get();
    const glm::vec2 box = rect->Size() * scale;
    engine::TextStyle style;
    style.pixelSize = static_cast<int>(std::round(label.fontSize * scale));
    style.bold = label.bold;
    style.maxWidth = label.wrap ? std::floor(box.x) : 0.f;
    style.maxHeight = std::floor(box.y);
    style.bestFit = label.bestFit;
    style.minPixelSize = static_cast<int>(std::round(label.minSize * scale));
    style.lineSpacing = label.lineSpacing;
    style.language = label.language;
    const engine::TextLayout layout = r.Layout(text, style);
    // A little slack for the rounding of sizes to whole pixels.
    if (!layout.fits || layout.width > box.x + 1.f || layout.height > box.y + 1.f)
        out.push_back({path, text,
                       fmt::format("overflows its {:.0f}x{:.0f} box: {:.0f}x{:.0f} at {} px", box.x,
                                   box.y, layout.width, layout.height, layout.pixelSize)});
    const std::u32string chars = engine::TextRenderer::DecodeUtf8(text);
    const std::vector<engine::FontFace> faces =
        r.AssignFaces(chars, std::max(1, layout.pixelSize), label.language);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U' ' || chars[i] == U'\n') continue;
        TTF_Font* font = r.Font(faces[i], 32, label.bold);
        if (!font || !TTF_GlyphIsProvided32(font, chars[i]))
            out.push_back(
                {path, text,
                 fmt::format("has no glyph for U+{:04X} in {}", static_cast<uint32_t>(chars[i]),
                             engine::FontFaceName(faces[i]))});
    }
    return out;
}

// Problems of every active label under `root`.
inline std::vector<TextProblem> CheckTexts(engine::GameObject& root) {
    std::vector<TextProblem> out;
    float scale = 1.f;
    for (const engine::Transform* t = &root.transform(); t; t = t->Parent())
        if (const auto* canvas = t->gameObject().GetComponent<engine::Canvas>())
            scale = canvas->ScaleFactor();
    std::vector<engine::Text*> labels;
    root.GetComponentsInChildren<engine::Text>(labels, false);
    for (const engine::Text* label : labels) {
        if (!label->IsActiveAndEnabled()) continue;
        for (TextProblem& p : CheckText(*label, scale)) out.push_back(std::move(p));
    }
    return out;
}

}  // namespace kerbside::test

/*
 * Gathers everything that affects a label's picture into a key, has TextRenderer make a new
 * picture when the key differs from the last one, and places it as a quad in the node's rect.
 * SetText only stores the text and bumps version; the next Populate picks it up. Rendering works
 * in screen pixels, so sizes are multiplied by the canvas scale going in and divided by it coming
 * out.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/text_renderer.h"

namespace engine {

void Text::SetText(std::string_view value) {
    if (text == value) return;
    if (value.size() > MAX_BYTES) {
        Log::ErrorF("[ui] a text of {} bytes is cut to {}", value.size(), MAX_BYTES);
        std::string cut = CutUtf8(std::string(value), MAX_BYTES);
        // Compared again after the cut, so setting the same overlong text twice does not bump
        // version.
        if (text == cut) return;
        text = std::move(cut);
    } else {
        text = std::string(value);
    }
    version++;
}

void Text::Populate(const RectTransform& rect, UiDrawContext& context) {
    float scale = context.canvasScale > 0.f ? context.canvasScale : 1.f;
    UiRect r = rect.LocalRect();
    Key key;
    // lastKey starts with version ~0u and a label at 0, so the first Populate finds a difference.
    key.version = version;
    key.pixelSize = std::round(fontSize * scale);
    key.maxWidth = wrap ? std::floor(r.Size().x * scale) : 0.f;
    key.maxHeight = bestFit ? std::floor(r.Size().y * scale) : 0.f;
    key.minPixelSize = std::round(minSize * scale);
    key.lineSpacing = lineSpacing;
    // Alpha stays out of the key and goes into the quad's colour below.
    key.rgb = glm::vec3(color);
    key.effectColor = effect == TextEffect::None ? glm::vec4(0.f) : effectColor;
    key.effectDistance = effect == TextEffect::None ? glm::vec2(0.f) : effectDistance;
    // Bold with an outline, middle centre: 1 | 1 << 2 | 4 << 4 = 69.
    key.flags = (bold ? 1 : 0) | (bestFit ? 2 : 0) | (int(effect) << 2) | (int(alignment) << 4);
    // A label with its own language ignores changes of the interface language.
    key.languageVersion = language.empty() ? TextRenderer::Get().LanguageVersion() : 0u;
    key.language = language;
    if (!(key == lastKey)) {
        lastKey = key;
        rendered.reset();
        renderedSize = glm::vec2(0.f);
        renderedTextSize = glm::vec2(0.f);
        renderedLines = 0;
        if (!text.empty()) {
            TextStyle style;
            style.pixelSize = int(key.pixelSize);
            style.bold = bold;
            style.alignment = alignment;
            style.maxWidth = key.maxWidth;
            style.maxHeight = key.maxHeight;
            style.bestFit = bestFit;
            style.minPixelSize = int(key.minPixelSize);
            style.lineSpacing = lineSpacing;
            style.color = key.rgb;
            style.effect = effect;
            style.effectColor = effectColor;
            style.language = language;
            if (effect == TextEffect::Outline) {
                // At least one pixel, so a thin outline does not vanish at a small scale.
                style.effectOffset = glm::ivec2(
                    std::max(1, int(std::lround(std::fabs(effectDistance.x) * scale))), 0);
            } else {
                // Shadow offsets are authored y up; pictures run y down.
                style.effectOffset = glm::ivec2(int(std::lround(effectDistance.x * scale)),
                                                int(std::lround(-effectDistance.y * scale)));
            }
            RenderedText result = TextRenderer::Get().Render(text, style);
            rendered = std::move(result.image);
            renderedPixelSize = float(result.layout.pixelSize);
            renderedLines = int(result.layout.lines.size());
            renderedTextSize = glm::vec2(result.layout.width, result.layout.height);
            if (rendered) renderedSize = glm::vec2(float(rendered->width), float(rendered->height));
            renderCount++;
        }
    }
    if (!rendered) return;
    glm::vec2 size = renderedSize / scale;
    int col = int(alignment) % 3, row = int(alignment) / 3;
    // The column gives 0, half or all of the free width: 120 in a rect of 200 starts at 0, 40 or
    // 80.
    float x = r.min.x + (r.Size().x - size.x) * 0.5f * float(col);
    float top = r.max.y - (r.Size().y - size.y) * 0.5f * float(row);
    AddQuad(context, rect, {x, top - size.y}, {x + size.x, top}, {0.f, 0.f}, {1.f, 1.f}, rendered,
            glm::vec4(1.f, 1.f, 1.f, color.a));
}

}  // namespace engine

/*
 * Turns the JSON blocks of window templates into interface components.
 * RegisterUiComponentFactories stores one function per block name; given a node and its block,
 * that function finds or adds the component and copies the fields into it. Reads generally pass
 * the component's current value as the fallback, so a field left out keeps the default of the
 * component's class. Vectors and enums go through the two templates at the top, which log a bad
 * value and return the fallback; other values use the shared JSON readers.
 */
#include "engine/ui/ui_factories.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/hollow_out.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine {

namespace {

// Reads an array of N numbers, or a single number that fills every component: with N = 4,
// "padding": 8 gives (8, 8, 8, 8). An absent key returns the fallback without logging. One bad
// element returns the whole fallback, so a vector is never half read.
template <int N>
glm::vec<N, float> JsonVec(const nlohmann::json& j, const char* key,
                           const glm::vec<N, float>& fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_array() && it->size() == size_t(N)) {
        glm::vec<N, float> v;
        for (int i = 0; i < N; ++i) {
            float f = 0.f;
            if (!JsonToFloat((*it)[size_t(i)], f)) {
                Log::ErrorF("[ui] bad vector in field {}", key);
                return fallback;
            }
            v[i] = f;
        }
        return v;
    }
    // Reached by everything but an array of N elements, a list of the wrong length included; what
    // does not read as a number is logged.
    if (float f = 0.f; JsonToFloat(*it, f)) return glm::vec<N, float>(f);
    Log::ErrorF("[ui] bad vector in field {}", key);
    return fallback;
}

// Accepts a name from the table or its index: "Sliced" and 1 both give ImageType::Sliced. The
// index is cast straight to E, and K is deduced from the table, so the table's length is also the
// range check. Names must match exactly, capitals included.
template <typename E, size_t K>
E JsonEnum(const nlohmann::json& j, const char* key, E fallback, const char* const (&names)[K]) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // A number outside 0 to K - 1 skips the name search and reaches the error below, as an unknown
    // name does.
    if (int v = -1; JsonToInt(*it, v)) {
        if (v >= 0 && size_t(v) < K) return E(v);
    } else if (it->is_string()) {
        std::string s = it->get<std::string>();
        for (size_t i = 0; i < K; ++i)
            if (s == names[i]) return E(int(i));
    }
    Log::ErrorF("[ui] bad value in field {}", key);
    return fallback;
}

// In these tables a name's position has to equal its enum value. Inserting or reordering names
// without the same change in the enum would make templates select a different value.
const char* const IMAGE_TYPES[] = {"Simple", "Sliced", "Filled"};
const char* const FILL_METHODS[] = {"Horizontal", "Vertical", "Radial360"};
const char* const ANCHORS[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                               "LowerLeft",  "LowerCenter",  "LowerRight"};
const char* const EFFECTS[] = {"None", "Outline", "Shadow"};
const char* const CONTENT_TYPES[] = {"Standard", "IntegerNumber"};

// Takes the base type, so each of the three group factories creates its own kind and hands it in
// for the shared fields.
void ReadLayoutGroup(LayoutGroup& g, const nlohmann::json& b) {
    g.padding = JsonVec4(b, "padding", g.padding);
    g.spacing = JsonFloat(b, "spacing", g.spacing);
    g.childAlignment = JsonVec2(b, "childAlignment", g.childAlignment);
    g.controlChildCrossSize = JsonBool(b, "controlChildCrossSize", g.controlChildCrossSize);
    g.fitContent = JsonBool(b, "fitContent", g.fitContent);
}

}  // namespace

// Gives other sources a plain function to call, since the template is local to this one.
glm::vec2 JsonVec2(const nlohmann::json& j, const char* key, const glm::vec2& fallback) {
    return JsonVec<2>(j, key, fallback);
}
glm::vec4 JsonVec4(const nlohmann::json& j, const char* key, const glm::vec4& fallback) {
    return JsonVec<4>(j, key, fallback);
}

// RectTransform, Canvas, CanvasGroup and RectMask2D blocks reuse a component already on the node;
// the other blocks add a new one.
void RegisterUiComponentFactories() {
    ComponentFactories::Register("RectTransform", [](GameObject& go, const nlohmann::json& b) {
        auto* rt = go.GetOrAddComponent<RectTransform>();
        // Stretch goes first, so anchors, pivot or size named in the same block override what it
        // sets.
        if (JsonBool(b, "stretch", false)) rt->SetStretch();
        rt->anchorMin = JsonVec2(b, "anchorMin", rt->anchorMin);
        rt->anchorMax = JsonVec2(b, "anchorMax", rt->anchorMax);
        // Without this test, a block lacking "anchor" would copy anchorMin over anchorMax and lose
        // a separately given anchorMax.
        if (b.contains("anchor"))
            rt->anchorMin = rt->anchorMax = JsonVec2(b, "anchor", rt->anchorMin);
        rt->pivot = JsonVec2(b, "pivot", rt->pivot);
        // The inner call supplies the outer one's fallback, so "size" wins over "sizeDelta", and
        // the present size stands when neither is given. The position below works the same way.
        rt->sizeDelta = JsonVec2(b, "size", JsonVec2(b, "sizeDelta", rt->sizeDelta));
        rt->anchoredPosition =
            JsonVec2(b, "position", JsonVec2(b, "anchoredPosition", rt->anchoredPosition));
    });
    ComponentFactories::Register("Canvas", [](GameObject& go, const nlohmann::json& b) {
        auto* c = go.GetOrAddComponent<Canvas>();
        // UiSystem sorts by this in rising order, so the canvas with the higher number is drawn on
        // top.
        c->sortingOrder = JsonIntIn(b, "sortingOrder", c->sortingOrder, -32768, 32767);
        c->referenceResolution = JsonVec2(b, "referenceResolution", c->referenceResolution);
        c->matchWidthOrHeight = JsonFloat(b, "matchWidthOrHeight", c->matchWidthOrHeight);
    });
    ComponentFactories::Register("Image", [](GameObject& go, const nlohmann::json& b) {
        auto* img = go.AddComponent<UiImage>();
        std::string sprite = JsonString(b, "sprite", "");
        // "Icons/star" asks the atlas Icons for star, while a bare "star" comes from the atlas UI.
        // Only the first slash splits: "Icons/gold/star" asks Icons for "gold/star". Without a
        // name nothing is loaded or logged.
        if (!sprite.empty()) {
            auto slash = sprite.find('/');
            if (slash == std::string::npos)
                img->SetSprite("UI", sprite);
            else
                img->SetSprite(sprite.substr(0, slash), sprite.substr(slash + 1));
        }
        img->color = JsonColor(b, "color", img->color);
        // "type" names the block itself, so the image kind has its own field.
        img->type = JsonEnum(b, "imageType", img->type, IMAGE_TYPES);
        img->border = JsonVec4(b, "border", img->border);
        img->pixelsPerUnitMultiplier =
            JsonFloat(b, "pixelsPerUnitMultiplier", img->pixelsPerUnitMultiplier);
        img->fillMethod = JsonEnum(b, "fillMethod", img->fillMethod, FILL_METHODS);
        // A plain number whose meaning hangs on fillMethod: 1 is the right edge for Horizontal but
        // the top edge for Vertical.
        img->fillOrigin = JsonInt(b, "fillOrigin", img->fillOrigin);
        img->fillClockwise = JsonBool(b, "fillClockwise", img->fillClockwise);
        img->SetFillAmount(JsonFloatIn(b, "fillAmount", img->fillAmount, 0.f, 1.f));
        img->preserveAspect = JsonBool(b, "preserveAspect", img->preserveAspect);
        img->envelopeAspect = JsonBool(b, "envelopeAspect", img->envelopeAspect);
        img->envelopeAnchor = JsonVec2(b, "envelopeAnchor", img->envelopeAnchor);
        img->raycastTarget = JsonBool(b, "raycastTarget", img->raycastTarget);
        // Has to follow the reads above: SetNativeSize needs the sprite and divides by
        // pixelsPerUnitMultiplier. It does nothing on a node without a RectTransform, hence the
        // one added first.
        if (JsonBool(b, "nativeSize", false)) {
            go.GetOrAddComponent<RectTransform>();
            img->SetNativeSize();
        }
    });
    ComponentFactories::Register("Text", [](GameObject& go, const nlohmann::json& b) {
        auto* t = go.AddComponent<Text>();
        // Unlike the fields below, this goes through a setter with an empty fallback, so a block
        // without "text" sets an empty string.
        t->SetText(JsonString(b, "text", ""));
        t->fontSize = JsonFloatIn(b, "fontSize", t->fontSize, 1.f, 1000.f);
        t->bold = JsonBool(b, "bold", t->bold);
        t->alignment = JsonEnum(b, "alignment", t->alignment, ANCHORS);
        t->wrap = JsonBool(b, "wrap", t->wrap);
        t->bestFit = JsonBool(b, "bestFit", t->bestFit);
        t->minSize = JsonFloatIn(b, "minSize", t->minSize, 1.f, 1000.f);
        t->lineSpacing = JsonFloatIn(b, "lineSpacing", t->lineSpacing, 0.1f, 10.f);
        t->color = JsonColor(b, "color", t->color);
        t->effect = JsonEnum(b, "effect", t->effect, EFFECTS);
        t->effectColor = JsonColor(b, "effectColor", t->effectColor);
        t->effectDistance = JsonVec2(b, "effectDistance", t->effectDistance);
        t->raycastTarget = JsonBool(b, "raycastTarget", t->raycastTarget);
        t->language = JsonString(b, "language", t->language);
    });
    ComponentFactories::Register("Button", [](GameObject& go, const nlohmann::json& b) {
        auto* btn = go.AddComponent<Button>();
        btn->interactable = JsonBool(b, "interactable", btn->interactable);
        btn->pressScale = JsonFloat(b, "pressScale", btn->pressScale);
        // The template's field is "clickSound", shorter than the member's name.
        btn->playClickSound = JsonBool(b, "clickSound", btn->playClickSound);
    });
    ComponentFactories::Register("InputField", [](GameObject& go, const nlohmann::json& b) {
        auto* field = go.AddComponent<InputField>();
        field->contentType = JsonEnum(b, "contentType", field->contentType, CONTENT_TYPES);
        // A negative limit is raised to 0, so -5 is stored as 0.
        field->characterLimit = std::max(0, JsonInt(b, "characterLimit", field->characterLimit));
        field->interactable = JsonBool(b, "interactable", field->interactable);
    });
    ComponentFactories::Register("CanvasGroup", [](GameObject& go, const nlohmann::json& b) {
        auto* g = go.GetOrAddComponent<CanvasGroup>();
        g->alpha = JsonFloatIn(b, "alpha", g->alpha, 0.f, 1.f);
        g->interactable = JsonBool(b, "interactable", g->interactable);
        g->blocksRaycasts = JsonBool(b, "blocksRaycasts", g->blocksRaycasts);
    });
    // Reads no fields: the component's presence is enough for UiSystem to clip the node's
    // children.
    ComponentFactories::Register("RectMask2D", [](GameObject& go, const nlohmann::json&) {
        go.GetOrAddComponent<RectMask2D>();
    });
    ComponentFactories::Register("ScrollRect", [](GameObject& go, const nlohmann::json& b) {
        auto* s = go.AddComponent<ScrollRect>();
        // Both paths are only stored here, not looked up, so the nodes they name need not exist
        // yet.
        s->contentPath = JsonString(b, "content", s->contentPath);
        s->viewportPath = JsonString(b, "viewport", s->viewportPath);
        // Only true changes the axis; false or an absent field leaves the component's default.
        if (JsonBool(b, "horizontal", false)) s->axis = ScrollRect::Axis::Horizontal;
        s->inertia = JsonBool(b, "inertia", s->inertia);
        s->decelerationRate = JsonFloat(b, "decelerationRate", s->decelerationRate);
        s->elasticity = JsonFloat(b, "elasticity", s->elasticity);
    });
    ComponentFactories::Register("VerticalLayoutGroup",
                                 [](GameObject& go, const nlohmann::json& b) {
                                     ReadLayoutGroup(*go.AddComponent<VerticalLayoutGroup>(), b);
                                 });
    ComponentFactories::Register("HorizontalLayoutGroup",
                                 [](GameObject& go, const nlohmann::json& b) {
                                     ReadLayoutGroup(*go.AddComponent<HorizontalLayoutGroup>(), b);
                                 });
    ComponentFactories::Register("GridLayoutGroup", [](GameObject& go, const nlohmann::json& b) {
        auto* g = go.AddComponent<GridLayoutGroup>();
        // "spacing", read here, is one number, while the grid's own "cellSpacing" holds a value
        // per axis.
        ReadLayoutGroup(*g, b);
        g->cellSize = JsonVec2(b, "cellSize", g->cellSize);
        g->cellSpacing = JsonVec2(b, "cellSpacing", g->cellSpacing);
        g->constraintCount = JsonIntIn(b, "constraintCount", g->constraintCount, 0, 1000);
    });
    ComponentFactories::Register("HollowOut", [](GameObject& go, const nlohmann::json& b) {
        auto* h = go.AddComponent<HollowOut>();
        h->color = JsonColor(b, "color", h->color);
    });
    ComponentFactories::Register("WorldFollower", [](GameObject& go, const nlohmann::json& b) {
        auto* f = go.AddComponent<WorldFollower>();
        // One number serves both axes here too: 12 gives (12, 12).
        f->screenOffset = JsonVec2(b, "screenOffset", f->screenOffset);
    });
}

}  // namespace engine

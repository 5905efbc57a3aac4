/*
 * Turns an image component into textured quads and triangles in the node's local space. Populate
 * takes the node's laid-out rectangle, shrinks it if the sprite's aspect must be kept, then emits
 * one quad, a nine-slice grid or a radial fan depending on the type. Local y runs up while the
 * sprite's v runs down, so every partial drawing has to flip the vertical axis.
 */
#include "engine/ui/ui_image.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"

namespace engine {

void UiImage::SetSprite(std::shared_ptr<const Image> value, std::string name) {
    sprite = std::move(value);
    spriteName = std::move(name);
}

// On failure the old sprite is dropped, so a stale picture does not stay up, but the requested
// name is still recorded. On success the other overload stores both.
bool UiImage::SetSprite(std::string_view atlas, std::string_view name) {
    std::string path = "Atlas/" + std::string(atlas) + "/" + std::string(name);
    auto image = Resources::LoadImage(path);
    if (!image) {
        Log::ErrorF("[ui] sprite not found: {}", path);
        sprite.reset();
        spriteName = std::string(name);
        return false;
    }
    SetSprite(std::move(image), std::string(name));
    return true;
}

// A 128 x 64 sprite with a multiplier of 2 gives a size of 64 x 32. Without a sprite or a
// RectTransform the size stays as it was.
void UiImage::SetNativeSize() {
    if (!sprite || sprite->Empty()) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>())
        rt->sizeDelta =
            glm::vec2(float(sprite->width), float(sprite->height)) / pixelsPerUnitMultiplier;
}

void UiImage::Populate(const RectTransform& rect, UiDrawContext& context) {
    UiRect r = rect.LocalRect();
    // Shrinks the longer axis and centres the result. A square sprite in a 200 x 100 rect gets w =
    // 100 and 50 units free on each side. Sliced images are left out, as their borders are meant
    // to fill the whole rect.
    if (preserveAspect && sprite && !sprite->Empty() && type != ImageType::Sliced) {
        float spriteAspect = float(sprite->width) / float(sprite->height);
        glm::vec2 size = r.Size();
        if (size.y > 0.f && size.x / size.y > spriteAspect) {
            float w = size.y * spriteAspect;
            r.min.x += (size.x - w) * 0.5f;
            r.max.x = r.min.x + w;
        } else if (size.x > 0.f) {
            float h = size.x / spriteAspect;
            r.min.y += (size.y - h) * 0.5f;
            r.max.y = r.min.y + h;
        }
    }
    switch (type) {
        case ImageType::Simple: {
            glm::vec2 uv0{0.f, 0.f}, uv1{1.f, 1.f};
            glm::vec2 size = r.Size();
            // Here the rect stays whole and the texture range shrinks. A square sprite in a 200 x
            // 100 rect has shown = 0.5; the middle anchor gives v from 0.25 to 0.75, and an anchor
            // y of 0 gives 0.5 to 1, the sprite's bottom half.
            if (envelopeAspect && sprite && !sprite->Empty() && size.x > 0.f && size.y > 0.f) {
                float spriteAspect = float(sprite->width) / float(sprite->height);
                float rectAspect = size.x / size.y;
                glm::vec2 keep = glm::clamp(envelopeAnchor, glm::vec2(0.f), glm::vec2(1.f));
                if (rectAspect >
                    spriteAspect) {  // wider than the sprite: cut from its top and bottom
                    float shown = spriteAspect / rectAspect;
                    uv0.y = (1.f - shown) * (1.f - keep.y);  // v runs down
                    uv1.y = uv0.y + shown;
                } else {  // taller: cut from its sides
                    float shown = rectAspect / spriteAspect;
                    uv0.x = (1.f - shown) * keep.x;
                    uv1.x = uv0.x + shown;
                }
            }
            AddQuad(context, rect, r.min, r.max, uv0, uv1, sprite, color);
            return;
        }
        case ImageType::Sliced:
            PopulateSliced(rect, context, r);
            return;
        case ImageType::Filled:
            break;
    }
    // fillAmount is a public field that can be set without SetFillAmount, so it is clamped again;
    // an empty fill emits nothing.
    float f = glm::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0.f) return;
    if (fillMethod == FillMethod::Radial360) {
        PopulateRadial(rect, context, r);
        return;
    }
    glm::vec2 uv0{0.f, 0.f}, uv1{1.f, 1.f};
    // Rect and texture range are cut by the same share, so the picture is uncovered rather than
    // squeezed. At f = 0.25 from the right, the last quarter of the width shows u from 0.75 to 1.
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.Size().x * f;
        if (fillOrigin == 1) {
            r.min.x = r.max.x - w;
            uv0.x = 1.f - f;
        } else {
            r.max.x = r.min.x + w;
            uv1.x = f;
        }
    } else {
        float h = r.Size().y * f;
        if (fillOrigin == 1) {  // from the top down
            r.min.y = r.max.y - h;
            uv1.y = f;
        } else {
            // Filling from the bottom shows the sprite's lowest rows, which have the highest v: f
            // = 0.25 takes v from 0.75 to 1.
            r.max.y = r.min.y + h;
            uv0.y = 1.f - f;
        }
    }
    AddQuad(context, rect, r.min, r.max, uv0, uv1, sprite, color);
}

void UiImage::PopulateSliced(const RectTransform& rect, UiDrawContext& context, UiRect r) {
    // With no sprite or no borders there is nothing to slice, and one stretched quad does.
    if (!sprite || sprite->Empty() || border == glm::vec4(0.f)) {
        AddQuad(context, rect, r.min, r.max, {0.f, 0.f}, {1.f, 1.f}, sprite, color);
        return;
    }
    float ppu = pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f;
    // Borders in canvas units; shrunk together when the rect is smaller than both borders.
    glm::vec4 b = border / ppu;  // l, b, r, t
    glm::vec2 size = r.Size();
    // Left and right borders of 10 each in a rect 10 wide give sx = 0.5, so they become 5 and 5
    // and meet without overlapping. Each axis shrinks on its own.
    float sx = (b.x + b.z) > size.x && (b.x + b.z) > 0.f ? size.x / (b.x + b.z) : 1.f;
    float sy = (b.y + b.w) > size.y && (b.y + b.w) > 0.f ? size.y / (b.y + b.w) : 1.f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
    float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};  // bottom to top
    float w = float(sprite->width), h = float(sprite->height);
    // Uses the unshrunk border in sprite pixels, so a shrunk corner still shows its whole picture.
    // A border of 16 on a sprite 64 wide puts the cuts at 0.25 and 0.75.
    float us[4] = {0.f, border.x / w, 1.f - border.z / w, 1.f};
    float vs[4] = {1.f, 1.f - border.y / h, border.w / h, 0.f};  // v for ys (v runs down)
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            AddQuad(context, rect, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                    {us[i + 1], vs[j]}, sprite, color);
}

// A radial fill sweeps from the origin side round the centre. The swept area is cut into
// triangles from the centre, one per stretch of the outline between corners, so each triangle's
// far edge lies on one side of the rectangle.
void UiImage::PopulateRadial(const RectTransform& rect, UiDrawContext& context, UiRect r) {
    const float PI = 3.14159265358979f;
    float f = glm::clamp(fillAmount, 0.f, 1.f);
    // Angles in a unit square centred on 0, measured counter-clockwise from +x.
    float start = 0.f;
    switch (fillOrigin) {
        case 0:
            start = -PI / 2.f;
            break;  // bottom
        case 1:
            start = 0.f;
            break;  // right
        case 2:
            start = PI / 2.f;
            break;  // top
        default:
            start = PI;
            break;  // left
    }
    float sweep = f * 2.f * PI * (fillClockwise ? -1.f : 1.f);
    // Dividing by the larger component pushes the direction out to the square's edge: 45 degrees
    // gives (1, 1), a corner.
    auto pointAt = [](float a) {
        glm::vec2 d{std::cos(a), std::sin(a)};
        float m = glm::max(std::fabs(d.x), std::fabs(d.y));
        return d / m;  // on the square's outline
    };
    // Cut points: the corners the sweep passes, then the end.
    std::vector<float> cuts{start};
    float dir = sweep < 0.f ? -1.f : 1.f;
    float corner = PI / 4.f;
    // Index of the last corner at or before the start, counting counter-clockwise. From the right
    // side (0 degrees) k is -1, so the first corner is 45 degrees going counter-clockwise and -45
    // going clockwise.
    float k = std::floor((start - corner) / (PI / 2.f));
    for (int i = 0; i < 6; ++i) {
        float c = corner + (k + float(dir > 0.f ? i + 1 : -i)) * (PI / 2.f);
        // The tolerance keeps a corner that coincides with the sweep's start or end from being
        // added twice, which would make a triangle with no area.
        if ((c - start) * dir <= 1e-6f) continue;
        if ((c - start) * dir >= std::fabs(sweep) - 1e-6f) break;
        cuts.push_back(c);
    }
    cuts.push_back(start + sweep);
    glm::vec2 center = r.Center(), half = r.Size() * 0.5f;
    // Stretches the square to the rect, so its corners land on the rect's corners whatever the
    // proportions.
    auto toLocal = [&](glm::vec2 p) { return center + p * half; };
    auto toUv = [](glm::vec2 p) { return glm::vec2((p.x + 1.f) * 0.5f, (1.f - p.y) * 0.5f); };
    // A clockwise quarter from the top has cuts at 90, 45 and 0 degrees: two triangles covering
    // the top-right quarter.
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        glm::vec2 p0{0.f}, p1 = pointAt(cuts[i]), p2 = pointAt(cuts[i + 1]);
        glm::vec2 local[3] = {toLocal(p0), toLocal(p1), toLocal(p2)};
        glm::vec2 uv[3] = {toUv(p0), toUv(p1), toUv(p2)};
        AddTriangle(context, rect, local, uv, sprite, color);
    }
}

}  // namespace engine

#pragma once
// What the interface hands to the renderer each frame: textured, tinted quads in screen pixels,
// in draw order (first drawn first, later quads cover earlier ones).
//
// - Positions are screen pixels, origin top-left, x right, y down.
// - Corners go top-left, top-right, bottom-right, bottom-left; a quad may be any convex
//   quadrilateral (rotated nodes, slices of a radial fill), so draw it as two triangles
//   (0,1,2) and (0,2,3).
// - uv (0,0) is the top-left of the texture; a null texture means plain white.
// - Colours are straight (not premultiplied) RGBA in 0..1; blend with
//   src * a + dst * (1 - a). Texture pixels multiply by the quad colour.
// - Every quad carries its clip rectangle (screen pixels, inclusive-exclusive); pixels outside it
//   are not drawn. A clip rect that covers the screen means "no clipping".
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/image.h"

namespace engine {

struct ClipRect {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
    bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    ClipRect Intersect(const ClipRect& o) const {
        return {glm::max(x0, o.x0), glm::max(y0, o.y0), glm::min(x1, o.x1), glm::min(y1, o.y1)};
    }
};

struct DrawVertex {
    glm::vec2 pos{0.f};
    glm::vec2 uv{0.f};
};

struct DrawQuad {
    std::shared_ptr<const Image> texture;  // null: plain white
    DrawVertex v[4];                       // TL, TR, BR, BL
    glm::vec4 color{1.f};
    ClipRect clip;
};

struct DrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<DrawQuad> quads;

    void Clear() { quads.clear(); }
    size_t Size() const { return quads.size(); }
};

}  // namespace engine

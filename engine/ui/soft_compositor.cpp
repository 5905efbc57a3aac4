/*
 * Rasterises quads in list order, each as two triangles sharing the diagonal from corner 0 to
 * corner 2, and blends every covered pixel onto what is already there. Sampling and blending
 * weight colours by alpha, but the stored pixels are straight alpha. CompareImages measures how
 * far two such pictures differ, and the PNG helpers move them to and from disk.
 */
#include "engine/ui/soft_compositor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/png_file.h"

namespace engine {

namespace {

glm::vec4 Sample(const Image& img, glm::vec2 uv) {
    // Texel centres lie at half positions: in a picture 4 wide, u = 0.125 gives x = 0, exactly the
    // first texel. Neighbours beyond the border repeat the edge texel.
    float x = uv.x * float(img.width) - 0.5f, y = uv.y * float(img.height) - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int px, int py) {
        px = std::clamp(px, 0, img.width - 1);
        py = std::clamp(py, 0, img.height - 1);
        const uint8_t* p = &img.pixels[(size_t(py) * img.width + px) * 4];
        // Premultiply while filtering so transparent texels do not darken edges.
        float a = p[3] / 255.f;
        return glm::vec4(p[0] / 255.f * a, p[1] / 255.f * a, p[2] / 255.f * a, a);
    };
    glm::vec4 c = glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx),
                           glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
    // Back to straight alpha; a fully clear sample has nothing to divide by.
    if (c.a > 0.f) c = glm::vec4(glm::vec3(c) / c.a, c.a);
    return c;
}

// Twice the signed area of a, b, p; the sign tells on which side of the edge p lies.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

void DrawTriangle(Image& target, const DrawQuad& q, int i0, int i1, int i2, bool secondHalf) {
    glm::vec2 a = q.v[i0].pos, b = q.v[i1].pos, c = q.v[i2].pos;
    float area = Cross(a, b, c);
    // A triangle without area covers nothing, and the weights below divide by area.
    if (std::fabs(area) < 1e-6f) return;
    ClipRect clip = q.clip.Intersect({0.f, 0.f, float(target.width), float(target.height)});
    int xmin = std::max(int(std::floor(std::min({a.x, b.x, c.x}))), int(std::floor(clip.x0)));
    // The bound is inclusive: a target 100 wide ends at column 99.
    int xmax = std::min(int(std::ceil(std::max({a.x, b.x, c.x}))), int(std::ceil(clip.x1)) - 1);
    int ymin = std::max(int(std::floor(std::min({a.y, b.y, c.y}))), int(std::floor(clip.y0)));
    int ymax = std::min(int(std::ceil(std::max({a.y, b.y, c.y}))), int(std::ceil(clip.y1)) - 1);
    // A picture whose pixels did not decode draws as its plain colour, as on the GPU.
    const Image* tex =
        q.texture && !q.texture->Empty() &&
                q.texture->Pixels().size() >= size_t(q.texture->width) * q.texture->height * 4
            ? q.texture.get()
            : nullptr;
    for (int y = ymin; y <= ymax; ++y) {
        for (int x = xmin; x <= xmax; ++x) {
            glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            if (!clip.Contains(p)) continue;
            // Barycentric weights. Dividing by the triangle's own signed area makes them positive
            // inside for either winding.
            float w0 = Cross(b, c, p) / area, w1 = Cross(c, a, p) / area,
                  w2 = Cross(a, b, p) / area;
            // Pixel centres exactly on the diagonal belong to the first triangle only, so the two
            // halves of a quad meet without a seam or a line blended twice.
            if (w0 < 0.f || w1 < 0.f || w2 < 0.f) continue;
            // Here a and b are corners 0 and 2, so w2 is zero along the shared diagonal.
            if (secondHalf && w2 == 0.f) continue;
            glm::vec4 src = q.color;
            if (tex) {
                glm::vec2 uv = q.v[i0].uv * w0 + q.v[i1].uv * w1 + q.v[i2].uv * w2;
                src *= Sample(*tex, uv);
            }
            if (src.a <= 0.f) continue;
            uint8_t* d = &target.pixels[(size_t(y) * target.width + x) * 4];
            float da = d[3] / 255.f;
            // The colour is divided by this alpha because it is stored unweighted:
            // half-transparent red over a clear pixel stays full red with alpha 0.5.
            float oa = src.a + da * (1.f - src.a);
            for (int k = 0; k < 3; ++k) {
                float v =
                    oa > 0.f ? (src[k] * src.a + d[k] / 255.f * da * (1.f - src.a)) / oa : 0.f;
                d[k] = uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
            }
            d[3] = uint8_t(std::lround(std::clamp(oa, 0.f, 1.f) * 255.f));
        }
    }
}

}  // namespace

void CompositeDrawList(const DrawList& list, Image& target, const glm::vec4& clear) {
    if (target.Empty()) {
        target.width = list.screenWidth;
        target.height = list.screenHeight;
        // Only an empty target is cleared; a filled one keeps its size and pixels and is drawn
        // over. Clear channels must lie within 0 to 1, as they are not clamped.
        target.pixels.assign(size_t(target.width) * target.height * 4, 0);
        for (size_t i = 0; i < target.pixels.size(); i += 4)
            for (int k = 0; k < 4; ++k)
                target.pixels[i + k] = uint8_t(std::lround(clear[k] * 255.f));
    }
    for (const DrawQuad& q : list.quads) {
        DrawTriangle(target, q, 0, 1, 2, false);
        if (q.v[3].pos == q.v[2].pos) continue;  // a triangle
        DrawTriangle(target, q, 0, 2, 3, true);
    }
    target.version++;
}

bool SavePng(const Image& image, const std::string& path) {
    std::string error;
    if (WritePngFile(image, path, &error)) return true;
    Log::ErrorF("[ui] cannot save {}: {}", path, error);
    return false;
}

bool LoadPng(const std::string& path, Image& out) {
    if (!ReadPngFile(path, out)) return false;
    out.id = Image::NextId();
    out.version = 1;
    return true;
}

ImageDiff CompareImages(const Image& a, const Image& b, int tolerance, Image* diffOut) {
    ImageDiff d;
    // Returning the defaults reports a total difference: share 1, maximum 255, sameSize false. Two
    // empty pictures also end here.
    if (a.width != b.width || a.height != b.height || a.Empty()) return d;
    const size_t bytes = size_t(a.width) * a.height * 4;
    if (a.Pixels().size() < bytes || b.Pixels().size() < bytes) return d;
    d.sameSize = true;
    d.maxDifference = 0;
    size_t differing = 0, n = size_t(a.width) * a.height;
    // The output must be neither a nor b, since it is zeroed before they are read.
    if (diffOut) {
        diffOut->width = a.width;
        diffOut->height = a.height;
        diffOut->pixels.assign(n * 4, 0);
    }
    for (size_t i = 0; i < n; ++i) {
        int m = 0;
        for (int k = 0; k < 4; ++k)
            m = std::max(m, std::abs(int(a.pixels[i * 4 + k]) - int(b.pixels[i * 4 + k])));
        d.maxDifference = std::max(d.maxDifference, m);
        bool differs = m > tolerance;
        if (differs) differing++;
        if (diffOut) {
            // A quarter of the average brightness, 63 at most, so the red marks stand out.
            uint8_t g = uint8_t((a.pixels[i * 4] + a.pixels[i * 4 + 1] + a.pixels[i * 4 + 2]) / 12);
            uint8_t* p = &diffOut->pixels[i * 4];
            p[0] = differs ? 255 : g;
            p[1] = differs ? 0 : g;
            p[2] = differs ? 0 : g;
            p[3] = 255;
        }
    }
    d.differingShare = double(differing) / double(n);
    return d;
}

}  // namespace engine

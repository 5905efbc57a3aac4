/*
 * Builds basic solids as indexed meshes, with positions, normals, uvs and colours of equal length.
 * Each builder raises too-small sizes to a minimum, fills a new Mesh through AddVertex and the
 * triangle helpers, winds its triangles to face outward and recalculates the bounds before
 * returning by value. Sphere and Capsule only list rows of latitude and leave the rest to
 * LatitudeMesh, and Extrude gets its caps from Triangulate. An outline that cannot be triangulated
 * makes Extrude return a mesh without vertices.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Smallest size a builder works with, which keeps later divisions by a width, height or radius
// away from zero.
constexpr float MIN_SIZE = 1e-4f;
constexpr float PI = std::numbers::pi_v<float>;

// Fills the four arrays together so that they stay the same length. Callers read positions.size()
// beforehand to learn the index the vertex will get.
void AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
               const glm::vec4& color) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(color);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// Connects a grid of rows x columns vertices starting at `base`, so that a step along a row
// followed by a step across rows turns around the outward side.
void AddGrid(Mesh& m, uint32_t base, int rows, int columns) {
    // With base 0 and 3 columns, the cell at j = 0, i = 1 has a = 1, b = 2, c = 5, d = 4, and
    // splits into (1, 2, 5) and (1, 5, 4).
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i + 1 < columns; ++i) {
            uint32_t a = base + uint32_t(j * columns + i);
            uint32_t b = a + 1;
            uint32_t c = a + uint32_t(columns) + 1;
            uint32_t d = a + uint32_t(columns);
            AddTriangle(m, a, b, c);
            AddTriangle(m, a, c, d);
        }
    }
}

// The six faces of a box as (normal, u axis); v = normal x u, so u x v = normal.
struct Face {
    glm::vec3 n, u;
};
// For the first face, v = x cross z = -y, and u cross v = z cross -y = +x, the normal again. Box
// and RoundedBox rely on this for outward winding, so a changed u must stay a unit axis at right
// angles to n.
constexpr Face FACES[6] = {
    {{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {-1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}},
};

// Sample positions along one axis of a rounded box: the rounded parts get `segments` steps of
// equal angle, the flat middle none.
std::vector<float> RoundedSamples(float half, float inner, float radius, int segments) {
    // The tangent turns equal angles from 0 to 45 degrees into offsets on the flat face, and
    // neighbouring faces meet at 45. Half 1, inner 0.75, radius 0.25 and 2 segments give -1,
    // -0.854, -0.75, 0.75, 0.854, 1.
    std::vector<float> s;
    for (int k = segments; k >= 1; --k)
        s.push_back(-(inner + radius * std::tan(PI * 0.25f * float(k) / float(segments))));
    s.push_back(-inner);
    // With no flat middle, -inner and inner coincide, and a second sample would make a strip of
    // zero width.
    if (inner > 1e-6f) s.push_back(inner);
    for (int k = 1; k <= segments; ++k)
        s.push_back(inner + radius * std::tan(PI * 0.25f * float(k) / float(segments)));
    // The tangent of 45 degrees may round to slightly off 1. Exact ends make neighbouring faces
    // share the same edge positions, with no cracks.
    s.front() = -half;
    s.back() = half;
    return s;
}

float Axis(const glm::vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
// Expects a unit axis vector of either sign; the result is 0 for x, 1 for y and 2 for z, as Axis
// takes it.
int AxisOf(const glm::vec3& v) {
    return std::abs(v.x) > 0.5f ? 0 : (std::abs(v.y) > 0.5f ? 1 : 2);
}

// Shoelace sum, positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1),
// (0,1) adds 0 + 1 + 1 + 0 and returns 1.
float SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0.f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of the triangle a, b, c: positive for a left turn at b, zero when the
// points lie in line.
float Cross2(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so Triangulate refuses an
// ear that merely touches another corner.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross2(a, b, p) >= 0.f && Cross2(b, c, p) >= 0.f && Cross2(c, a, p) >= 0.f;
}

}  // namespace

// Faces share no vertices, 24 in all, because a corner needs a different normal for each face it
// belongs to.
Mesh MeshBuilder::Box(const glm::vec3& size, const glm::vec4& color) {
    Mesh m;
    m.name = "box";
    const glm::vec3 half = glm::max(size, glm::vec3(MIN_SIZE)) * 0.5f;
    for (const Face& f : FACES) {
        const glm::vec3 v = glm::cross(f.n, f.u);
        // Multiplying by the axis vector picks one half size: half (1, 2, 3) with normal +y gives
        // the centre (0, 2, 0).
        const glm::vec3 c = f.n * half;
        const glm::vec3 du = f.u * half;
        const glm::vec3 dv = v * half;
        uint32_t base = uint32_t(m.positions.size());
        AddVertex(m, c - du - dv, f.n, {0, 1}, color);
        AddVertex(m, c + du - dv, f.n, {1, 1}, color);
        AddVertex(m, c + du + dv, f.n, {1, 0}, color);
        AddVertex(m, c - du + dv, f.n, {0, 0}, color);
        AddTriangle(m, base, base + 1, base + 2);
        AddTriangle(m, base, base + 2, base + 3);
    }
    m.RecalculateBounds();
    return m;
}

// Lays a grid on each face of the full box, then pulls the points onto the rounded surface. The
// radius is limited to the smallest half size, so a 2 x 2 x 2 box with radius 5 gets radius 1, an
// inner box of size zero, and becomes a sphere.
Mesh MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int segments,
                             const glm::vec4& color) {
    const glm::vec3 half = glm::max(size, glm::vec3(MIN_SIZE)) * 0.5f;
    const float r = std::clamp(radius, 0.f, std::min({half.x, half.y, half.z}));
    // With almost no radius there is nothing to bend, and the plain box needs far fewer vertices.
    if (r <= MIN_SIZE) return Box(size, color);
    segments = std::clamp(segments, 1, 16);
    const glm::vec3 inner = half - glm::vec3(r);
    Mesh m;
    m.name = "rounded_box";
    for (const Face& f : FACES) {
        const glm::vec3 v = glm::cross(f.n, f.u);
        const int ua = AxisOf(f.u), va = AxisOf(v);
        std::vector<float> su = RoundedSamples(Axis(half, ua), Axis(inner, ua), r, segments);
        std::vector<float> sv = RoundedSamples(Axis(half, va), Axis(inner, va), r, segments);
        const float nHalf = Axis(half, AxisOf(f.n));
        uint32_t base = uint32_t(m.positions.size());
        for (float b : sv) {
            for (float a : su) {
                glm::vec3 p = f.n * nHalf + f.u * a + v * b;
                // The nearest point of the inner box is the centre of the rounding. Over the flat
                // middle the offset is straight along the face normal, so the point stays put;
                // near edges and corners it leans, and the vertex moves to distance r along it.
                glm::vec3 core = glm::clamp(p, -inner, inner);
                glm::vec3 d = p - core;
                float len = glm::length(d);
                glm::vec3 n = len > 1e-7f ? d / len : f.n;
                glm::vec2 uv(0.5f + a / (2.f * Axis(half, ua)), 0.5f - b / (2.f * Axis(half, va)));
                AddVertex(m, core + n * r, n, uv, color);
            }
        }
        // The outer loop ran over sv, so its length is the row count. Steps along u and then v
        // turn around the normal, the order AddGrid expects.
        AddGrid(m, base, int(sv.size()), int(su.size()));
    }
    m.RecalculateBounds();
    return m;
}

// Centred on the origin with its axis along y. The side and the caps have separate vertices, since
// their normals differ at the rim.
Mesh MeshBuilder::Cylinder(float radius, float height, int segments, bool capped,
                           const glm::vec4& color) {
    Mesh m;
    m.name = "cylinder";
    radius = std::max(radius, MIN_SIZE);
    const float h = std::max(height, MIN_SIZE) * 0.5f;
    segments = std::clamp(segments, 3, 256);
    // Runs one step past the last segment: the final pair repeats the first positions with u = 1.
    // Sharing the first pair would squeeze the whole texture backwards into the last strip.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.f * PI * float(i) / float(segments);
        glm::vec3 n(std::cos(a), 0.f, std::sin(a));
        float u = float(i) / float(segments);
        AddVertex(m, n * radius + glm::vec3(0, -h, 0), n, {u, 1}, color);
        AddVertex(m, n * radius + glm::vec3(0, h, 0), n, {u, 0}, color);
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices were added as bottom and top pairs, so the next pair begins two further on.
        uint32_t b0 = uint32_t(i * 2), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        AddTriangle(m, b0, t0, t1);
        AddTriangle(m, b0, t1, b1);
    }
    if (capped) {
        for (int side = 0; side < 2; ++side) {
            const float y = side == 0 ? h : -h;
            const glm::vec3 n(0, side == 0 ? 1.f : -1.f, 0);
            uint32_t centre = uint32_t(m.positions.size());
            AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f}, color);
            for (int i = 0; i < segments; ++i) {
                float a = 2.f * PI * float(i) / float(segments);
                AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
                          {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)}, color);
            }
            // The modulo joins the last rim vertex to the first, as the caps have no duplicate
            // seam. Rising angle turns from +x to +z, which faces down, so the top takes its rim
            // points in reverse.
            for (int i = 0; i < segments; ++i) {
                uint32_t p0 = centre + 1 + uint32_t(i);
                uint32_t p1 = centre + 1 + uint32_t((i + 1) % segments);
                if (side == 0)
                    AddTriangle(m, centre, p1, p0);
                else
                    AddTriangle(m, centre, p0, p1);
            }
        }
    }
    m.RecalculateBounds();
    return m;
}

namespace {

// Rows of latitude from the top pole down; each row is (polar angle, vertical offset). Rows are
// joined into bands, and the seam column is duplicated so uvs wrap cleanly.
Mesh LatitudeMesh(const std::vector<std::pair<float, float>>& rows, float radius, int segments,
                  float totalHeight, const glm::vec4& color) {
    // A polar angle of 0 points up and PI down. Pole rows hold a full set of vertices at one
    // position, so each pole cell keeps one real triangle and one of zero area. v runs from 0 at
    // the top to 1 at the bottom of totalHeight.
    Mesh m;
    for (const auto& [phi, offset] : rows) {
        for (int i = 0; i <= segments; ++i) {
            float theta = 2.f * PI * float(i) / float(segments);
            glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta));
            glm::vec3 p = n * radius + glm::vec3(0, offset, 0);
            float v = 0.5f - p.y / totalHeight;
            AddVertex(m, p, n, {float(i) / float(segments), v}, color);
        }
    }
    AddGrid(m, 0, int(rows.size()), segments + 1);
    m.RecalculateBounds();
    return m;
}

}  // namespace

Mesh MeshBuilder::Sphere(float radius, int rings, int segments, const glm::vec4& color) {
    radius = std::max(radius, MIN_SIZE);
    rings = std::clamp(rings, 2, 128);
    segments = std::clamp(segments, 3, 256);
    std::vector<std::pair<float, float>> rows;
    // The number of bands is `rings`, so there is one more row: 4 rings give rows at 0, 45, 90,
    // 135 and 180 degrees.
    for (int j = 0; j <= rings; ++j) rows.push_back({PI * float(j) / float(rings), 0.f});
    Mesh m = LatitudeMesh(rows, radius, segments, 2.f * radius, color);
    m.name = "sphere";
    return m;
}

// The height includes both round ends and is raised to at least two radii, where the capsule
// becomes a sphere.
Mesh MeshBuilder::Capsule(float radius, float height, int rings, int segments,
                          const glm::vec4& color) {
    radius = std::max(radius, MIN_SIZE);
    height = std::max(height, 2.f * radius);
    rings = std::clamp(rings, 1, 64);
    segments = std::clamp(segments, 3, 256);
    // Distance from the middle to the centre of each round end. Radius 0.5 and height 2 give c =
    // 0.5, so the top lies at 0.5 + 0.5 = 1.
    const float c = height * 0.5f - radius;
    std::vector<std::pair<float, float>> rows;
    // The equator is listed twice, once at +c and once at -c, and the band between those two rows
    // forms the straight side.
    for (int j = 0; j <= rings; ++j) rows.push_back({PI * 0.5f * float(j) / float(rings), c});
    for (int j = 0; j <= rings; ++j)
        rows.push_back({PI * 0.5f * (1.f + float(j) / float(rings)), -c});
    Mesh m = LatitudeMesh(rows, radius, segments, height, color);
    m.name = "capsule";
    return m;
}

// Flat at y = 0, centred on the origin and facing up. With 2 cells there are 9 vertices and 8
// triangles.
Mesh MeshBuilder::Plane(float width, float depth, int cells, const glm::vec4& color) {
    Mesh m;
    m.name = "plane";
    width = std::max(width, MIN_SIZE);
    depth = std::max(depth, MIN_SIZE);
    cells = std::clamp(cells, 1, 512);
    for (int k = 0; k <= cells; ++k) {
        for (int i = 0; i <= cells; ++i) {
            float u = float(i) / float(cells), w = float(k) / float(cells);
            AddVertex(m, {-width * 0.5f + width * u, 0.f, -depth * 0.5f + depth * w}, {0, 1, 0},
                      {u, 1.f - w}, color);
        }
    }
    // Rows run along +z and columns along +x; x then z turns towards -y, so wind the other way.
    const int columns = cells + 1;
    for (int k = 0; k < cells; ++k) {
        for (int i = 0; i < cells; ++i) {
            uint32_t a = uint32_t(k * columns + i);
            uint32_t right = a + 1, up = a + uint32_t(columns), diag = up + 1;
            AddTriangle(m, a, up, diag);
            AddTriangle(m, a, diag, right);
        }
    }
    m.RecalculateBounds();
    return m;
}

// Returns index triples into `outline`, counter-clockwise whichever way the outline runs. A simple
// polygon of n corners with no degenerate parts gives n - 2 triangles, so a square gives 6
// indices. Fewer than three points or almost no area gives an empty list.
std::vector<uint32_t> MeshBuilder::Triangulate(const std::vector<glm::vec2>& outline) {
    std::vector<uint32_t> out;
    const size_t n = outline.size();
    if (n < 3) return out;
    const float area = SignedArea(outline);
    if (std::abs(area) < 1e-9f) return out;
    std::vector<uint32_t> ring(n);
    // A clockwise outline is walked backwards, so the ear test below needs to handle one turning
    // direction only.
    for (size_t i = 0; i < n; ++i) ring[i] = uint32_t(area > 0.f ? i : n - 1 - i);
    // Ear clipping: cut off a convex corner whose triangle holds no other corner, until three
    // are left. A polygon that crosses itself may run out of ears; what is cut so far is kept.
    size_t guard = n * n + 8;
    while (ring.size() > 3 && guard-- > 0) {
        bool cut = false;
        const size_t m = ring.size();
        for (size_t i = 0; i < m; ++i) {
            uint32_t ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const glm::vec2 &a = outline[ia], &b = outline[ib], &c = outline[ic];
            // Skips corners that turn inward or lie on a straight line, as neither can be an ear.
            if (Cross2(a, b, c) <= 1e-12f) continue;
            bool empty = true;
            for (uint32_t other : ring) {
                if (other == ia || other == ib || other == ic) continue;
                if (InTriangle(outline[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Erasing shifts the ring and makes m stale, so the scan stops here and starts again
            // on the shorter ring.
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            cut = true;
            break;
        }
        if (!cut) break;
    }
    if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

// The outline's y becomes world z, and the solid stands on y = 0 instead of being centred like the
// others.
Mesh MeshBuilder::Extrude(const std::vector<glm::vec2>& outline, float height,
                          const glm::vec4& color) {
    Mesh m;
    m.name = "extrusion";
    std::vector<glm::vec2> ccw = outline;
    // The wall normals and the cap winding below both assume a counter-clockwise outline.
    // Triangulate receives the turned copy, so its indices match ccw.
    if (ccw.size() >= 3 && SignedArea(ccw) < 0.f) std::reverse(ccw.begin(), ccw.end());
    const std::vector<uint32_t> tris = Triangulate(ccw);
    if (tris.empty()) return m;
    height = std::max(height, MIN_SIZE);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& p : ccw) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(MIN_SIZE));
    // Stretches the outline's bounding box over the whole texture, with the smallest z at v = 1.
    auto capUv = [&](const glm::vec2& p) {
        return glm::vec2((p.x - lo.x) / span.x, 1.f - (p.y - lo.y) / span.y);
    };
    // Caps. Counter-clockwise in (x, z) faces -y, so the top takes its triangles reversed.
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? height : 0.f;
        const glm::vec3 n(0, side == 0 ? 1.f : -1.f, 0);
        uint32_t base = uint32_t(m.positions.size());
        for (const glm::vec2& p : ccw) AddVertex(m, {p.x, y, p.y}, n, capUv(p), color);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            if (side == 0)
                AddTriangle(m, base + tris[t], base + tris[t + 2], base + tris[t + 1]);
            else
                AddTriangle(m, base + tris[t], base + tris[t + 1], base + tris[t + 2]);
        }
    }
    // Walls, one flat quad per edge.
    float perimeter = 0.f;
    // The full length is needed first, so that u can run from 0 to 1 once around the walls.
    for (size_t i = 0; i < ccw.size(); ++i)
        perimeter += glm::length(ccw[(i + 1) % ccw.size()] - ccw[i]);
    float run = 0.f;
    for (size_t i = 0; i < ccw.size(); ++i) {
        const glm::vec2 a = ccw[i], b = ccw[(i + 1) % ccw.size()];
        const glm::vec2 d = b - a;
        const float len = glm::length(d);
        // Repeated points give an edge without direction, and its normal would divide by zero.
        if (len < 1e-7f) continue;
        // Points to the right of the edge, which is outside for a counter-clockwise outline: an
        // edge along +x gets the normal -z.
        const glm::vec3 n(d.y / len, 0.f, -d.x / len);
        // On a unit square the second wall covers u from 0.25 to 0.5.
        const float u0 = run / perimeter, u1 = (run + len) / perimeter;
        run += len;
        uint32_t base = uint32_t(m.positions.size());
        // Walls have their own four vertices, so neighbouring walls meet in a hard edge.
        AddVertex(m, {a.x, 0.f, a.y}, n, {u0, 1}, color);
        AddVertex(m, {a.x, height, a.y}, n, {u0, 0}, color);
        AddVertex(m, {b.x, height, b.y}, n, {u1, 0}, color);
        AddVertex(m, {b.x, 0.f, b.y}, n, {u1, 1}, color);
        AddTriangle(m, base, base + 1, base + 2);
        AddTriangle(m, base, base + 2, base + 3);
    }
    m.RecalculateBounds();
    return m;
}

}  // namespace engine

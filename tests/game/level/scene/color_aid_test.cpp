// The colour-blind aid's twelve shapes: each its own (drawn on the same grid, any two differ in a
// good share of their area, so none reads as another at a glance), each a solid sign of a fair
// size, and the signs the scene draws are built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/scene/color_aid.h"

namespace kerbside {
namespace {

constexpr int GRID = 64;
using Raster = std::array<bool, GRID * GRID>;

bool Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The shape drawn on a grid over the unit square around the sign's centre.
Raster Draw(ColorEnum color) {
    Raster r{};
    const AidOutline outline = ColorAidOutline(color);
    for (int y = 0; y < GRID; ++y)
        for (int x = 0; x < GRID; ++x) {
            const glm::vec2 p(-1.f + 2.f * (float(x) + 0.5f) / GRID,
                              -1.f + 2.f * (float(y) + 0.5f) / GRID);
            for (const auto& part : outline)
                if (Inside(part, p)) r[size_t(y * GRID + x)] = true;
        }
    return r;
}

int Area(const Raster& r) {
    int n = 0;
    for (bool b : r) n += b;
    return n;
}

TEST(ColorAidTest, TheTwelveShapesAreDistinct) {
    std::vector<Raster> shapes;
    std::set<std::string> names;
    for (int c = 0; c < 12; ++c) {
        const auto color = static_cast<ColorEnum>(c);
        shapes.push_back(Draw(color));
        names.insert(ColorAidShapeName(color));
        // Solid enough to read, and on the sign's white plate (whose rim lies 1.25 out).
        const int area = Area(shapes.back());
        EXPECT_GT(area, GRID * GRID / 8) << ColorAidShapeName(color);
        EXPECT_LT(area, GRID * GRID * 3 / 4) << ColorAidShapeName(color);
        for (const auto& part : ColorAidOutline(color))
            for (const glm::vec2& p : part) {
                EXPECT_LE(glm::length(p), 1.2f) << ColorAidShapeName(color);
                EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 1.f) << ColorAidShapeName(color);
            }
    }
    EXPECT_EQ(names.size(), 12u);
    // Any two shapes disagree on at least this share of the pixels either covers.
    constexpr float MIN_DIFFERENCE = 0.15f;
    float closest = 1.f;
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            int both = 0, either = 0;
            for (size_t i = 0; i < shapes[size_t(a)].size(); ++i) {
                both += shapes[size_t(a)][i] && shapes[size_t(b)][i];
                either += shapes[size_t(a)][i] || shapes[size_t(b)][i];
            }
            const float difference = 1.f - float(both) / float(either);
            closest = std::min(closest, difference);
            EXPECT_GE(difference, MIN_DIFFERENCE)
                << ColorAidShapeName(static_cast<ColorEnum>(a)) << " and "
                << ColorAidShapeName(static_cast<ColorEnum>(b));
        }
    RecordProperty("closest_pair_difference", std::to_string(closest));
}

TEST(ColorAidTest, EachColoursSignIsBuiltFromItsShapeAndRegisteredByItsNumber) {
    RegisterColorAidMeshes();
    std::set<size_t> sizes;
    for (int c = 0; c < 12; ++c) {
        const std::string name = fmt::format("ColorAid_{:02d}", c);
        ASSERT_TRUE(engine::Meshes::Has(name)) << name;
        const engine::Mesh sign = BuildColorAidMesh(static_cast<ColorEnum>(c));
        EXPECT_EQ(sign.name, name);
        // The plate is one unit across and flat.
        const engine::Bounds& b = sign.GetBounds();
        EXPECT_NEAR(b.max.x - b.min.x, 1.f, 0.01f);
        EXPECT_LT(b.max.y - b.min.y, 0.1f);
        sizes.insert(sign.VertexCount());
    }
    EXPECT_GT(sizes.size(), 6u) << "the shapes differ, so do their meshes";
}

}  // namespace
}  // namespace kerbside

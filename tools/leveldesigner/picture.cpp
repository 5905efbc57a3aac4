/*
 * Paints shapes and text into an RGBA byte image in memory, and turns level layouts and win
 * statistics into such images. FillRect and FillBox work out which pixels a shape covers and hand
 * each one to Blend, the one place where a shape changes the image; Line goes through FillBox and
 * Text through FillRect. DrawLayout and DrawCurve each make a Canvas of their own and paint from
 * back to front, because later shapes cover or tint earlier ones. At the end they move the image
 * out of the canvas. Nothing is kept between calls except the constant glyph and colour tables.
 */
#include "tools/leveldesigner/picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/ui/soft_compositor.h"
#include "tools/leveldesigner/lot_geometry.h"

namespace kerbside::designer {

// Neither size may be negative: the cast to size_t would turn it into a huge buffer. Rows are
// stored top to bottom without padding, four bytes a pixel in r, g, b, a order, and Blend relies
// on that layout.
Canvas::Canvas(int width, int height, glm::u8vec4 background) {
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = background.r;
        image.pixels[i + 1] = background.g;
        image.pixels[i + 2] = background.b;
        image.pixels[i + 3] = background.a;
    }
}

// Mixes a colour over a pixel by its alpha, in whole numbers rounded down. White at alpha 200 over
// a red channel of 230 gives (255 * 200 + 230 * 55) / 255 = 249. Points outside the image are
// dropped, so FillBox may pass pixels beyond the edges.
void Canvas::Blend(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                static_cast<size_t>(x)) *
                               4];
    const int a = c.a;
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((c[k] * a + p[k] * (255 - a)) / 255);
    // The picture stays opaque under a half-transparent shape; alpha only steers the mix above.
    p[3] = 255;
}

// x1 and y1 are exclusive, so rectangles that share an edge value neither overlap nor leave a gap,
// and one with x1 <= x0 paints nothing. Clipping the loop bounds first keeps a mostly off-canvas
// rectangle cheap.
void Canvas::FillRect(int x0, int y0, int x1, int y1, glm::u8vec4 colour) {
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) Blend(x, y, colour);
}

// Tests each pixel near the box by projecting its offset from the centre on the box's two axes.
// half.x is measured across and half.y along, so a bus passes width first, then length. `along`
// must have length 1, or the projections are scaled and the box comes out the wrong size. A
// negative half extent paints nothing.
void Canvas::FillBox(glm::vec2 centre, glm::vec2 half, glm::vec2 along, glm::u8vec4 colour) {
    const glm::vec2 across(along.y, -along.x);
    // The sum of the half extents is at least the distance to a corner, so this square holds the
    // box at any rotation. Half extents 2 and 3 give a reach of 5, while the corner lies about 3.6
    // away.
    const float reach = half.x + half.y;
    const int x0 = static_cast<int>(std::floor(centre.x - reach)),
              x1 = static_cast<int>(std::ceil(centre.x + reach));
    const int y0 = static_cast<int>(std::floor(centre.y - reach)),
              y1 = static_cast<int>(std::ceil(centre.y + reach));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Pixels are judged by their middle, hence the 0.5. With centre (10, 10), half (2, 3)
            // and along (0, 1), pixel (11, 12) has the offset (1.5, 2.5) and is painted; pixel
            // (12, 12) is 2.5 across and is not.
            const glm::vec2 d =
                glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre;
            if (std::abs(glm::dot(d, along)) <= half.y && std::abs(glm::dot(d, across)) <= half.x)
                Blend(x, y, colour);
        }
}

void Canvas::Line(glm::vec2 a, glm::vec2 b, glm::u8vec4 colour, float width) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    // Equal end points give no direction, and d / len below would divide by zero.
    if (len <= 0.f) return;
    FillBox((a + b) * 0.5f, {width * 0.5f, len * 0.5f}, d / len, colour);
}

namespace {

// 3x5 glyphs, one row a string, '#' lit.
const std::map<char, const char*>& Glyphs() {
    // Built once, on first use. Each string holds exactly 15 characters, the five rows joined, and
    // Text reads cell row * 3 + col, so a new glyph of another length would shift its rows or be
    // read past its end. J, Q, X and Z have no entry.
    static const std::map<char, const char*> g = {
        {'0',
         "###"
         "#.#"
         "#.#"
         "#.#"
         "###"},
        {'1',
         ".#."
         "##."
         ".#."
         ".#."
         "###"},
        {'2',
         "###"
         "..#"
         "###"
         "#.."
         "###"},
        {'3',
         "###"
         "..#"
         ".##"
         "..#"
         "###"},
        {'4',
         "#.#"
         "#.#"
         "###"
         "..#"
         "..#"},
        {'5',
         "###"
         "#.."
         "###"
         "..#"
         "###"},
        {'6',
         "###"
         "#.."
         "###"
         "#.#"
         "###"},
        {'7',
         "###"
         "..#"
         ".#."
         ".#."
         ".#."},
        {'8',
         "###"
         "#.#"
         "###"
         "#.#"
         "###"},
        {'9',
         "###"
         "#.#"
         "###"
         "..#"
         "###"},
        {'A',
         "###"
         "#.#"
         "###"
         "#.#"
         "#.#"},
        {'B',
         "##."
         "#.#"
         "##."
         "#.#"
         "##."},
        {'C',
         "###"
         "#.."
         "#.."
         "#.."
         "###"},
        {'D',
         "##."
         "#.#"
         "#.#"
         "#.#"
         "##."},
        {'E',
         "###"
         "#.."
         "##."
         "#.."
         "###"},
        {'F',
         "###"
         "#.."
         "##."
         "#.."
         "#.."},
        {'G',
         "###"
         "#.."
         "#.#"
         "#.#"
         "###"},
        {'H',
         "#.#"
         "#.#"
         "###"
         "#.#"
         "#.#"},
        {'I',
         "###"
         ".#."
         ".#."
         ".#."
         "###"},
        {'K',
         "#.#"
         "##."
         "#.."
         "##."
         "#.#"},
        {'L',
         "#.."
         "#.."
         "#.."
         "#.."
         "###"},
        {'M',
         "#.#"
         "###"
         "###"
         "#.#"
         "#.#"},
        {'N',
         "##."
         "#.#"
         "#.#"
         "#.#"
         "#.#"},
        {'O',
         "###"
         "#.#"
         "#.#"
         "#.#"
         "###"},
        {'P',
         "###"
         "#.#"
         "###"
         "#.."
         "#.."},
        {'R',
         "##."
         "#.#"
         "##."
         "#.#"
         "#.#"},
        {'S',
         "###"
         "#.."
         "###"
         "..#"
         "###"},
        {'T',
         "###"
         ".#."
         ".#."
         ".#."
         ".#."},
        {'U',
         "#.#"
         "#.#"
         "#.#"
         "#.#"
         "###"},
        {'V',
         "#.#"
         "#.#"
         "#.#"
         "#.#"
         ".#."},
        {'W',
         "#.#"
         "#.#"
         "###"
         "###"
         "#.#"},
        {'Y',
         "#.#"
         "#.#"
         ".#."
         ".#."
         ".#."},
        {'%',
         "#.#"
         "..#"
         ".#."
         "#.."
         "#.#"},
        {'-',
         "..."
         "..."
         "###"
         "..."
         "..."},
        {':',
         "..."
         ".#."
         "..."
         ".#."
         "..."},
        {'.',
         "..."
         "..."
         "..."
         "..."
         ".#."},
        {'/',
         "..#"
         "..#"
         ".#."
         "#.."
         "#.."},
        {' ',
         "..."
         "..."
         "..."
         "..."
         "..."},
        {'?',
         "###"
         "..#"
         ".##"
         "..."
         ".#."},
    };
    return g;
}

}  // namespace

// (x, y) is the top left corner of the first character. At scale 2 a glyph is 6 pixels wide and 10
// high, and the next one starts 8 pixels on, which leaves a gap of one cell.
void Canvas::Text(int x, int y, const std::string& text, glm::u8vec4 colour, int scale) {
    int cx = x;
    for (char ch : text) {
        // Lower case letters share the capitals' glyphs. The cast to unsigned char is needed
        // because toupper is undefined for negative values, which a plain char can hold.
        auto it = Glyphs().find(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
        if (it != Glyphs().end())
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (it->second[row * 3 + col] == '#')
                        FillRect(cx + col * scale, y + row * scale, cx + (col + 1) * scale,
                                 y + (row + 1) * scale, colour);
        // Advances for a character without a glyph too, so it shows as a blank of normal width.
        cx += 4 * scale;
    }
}

glm::u8vec4 BusColour(ColorEnum colour) {
    static const glm::u8vec4 palette[12] = {
        {150, 152, 158, 255}, {230, 57, 70, 255},  {38, 120, 230, 255}, {255, 200, 30, 255},
        {46, 180, 90, 255},   {245, 130, 30, 255}, {150, 80, 210, 255}, {60, 205, 215, 255},
        {240, 100, 170, 255}, {130, 80, 40, 255},  {160, 220, 50, 255}, {25, 40, 110, 255},
    };
    // A value outside the table gets the grey of entry 0 instead of reading past the array.
    const int i = static_cast<int>(colour);
    return palette[(i >= 0 && i < 12) ? i : 0];
}

engine::Image DrawLayout(const LevelMap& map, int ppm) {
    // Room below the lot for the garages' buildings and the belt.
    const float margin = 1.f, below = 3.f;
    const float w = LOT_MAX_X - LOT_MIN_X + 2 * margin, h = LOT_MAX_Z - LOT_MIN_Z + margin + below;
    // For a lot of 12 x 11 m the picture covers 14 x 15 m, which at 40 pixels a metre makes 560 x
    // 600 pixels. The background colour is what shows around the lot.
    Canvas canvas(static_cast<int>(w * static_cast<float>(ppm)),
                  static_cast<int>(h * static_cast<float>(ppm)), {70, 150, 80, 255});
    const float s = static_cast<float>(ppm);
    // World (x, z) to pixels: +z is up the picture, as the player sees the lot.
    auto px = [&](glm::vec2 p) {
        // The lot's corner at (LOT_MIN_X, LOT_MAX_Z) lands one margin in from the top left, at
        // pixel (40, 40) for a scale of 40. The second component of p is the world z.
        return glm::vec2((p.x - LOT_MIN_X + margin) * s, (LOT_MAX_Z + margin - p.y) * s);
    };
    // Image rows grow downward while world z grows upward, so z is negated here just as px flips
    // it; otherwise buses would point the wrong way on the flipped lot.
    auto along = [](float rotationY) {
        glm::vec3 f = TravelDirection(rotationY);
        return glm::vec2(f.x, -f.z);
    };
    canvas.FillRect(static_cast<int>(margin * s), static_cast<int>(margin * s),
                    static_cast<int>((w - margin) * s), static_cast<int>((h - below) * s),
                    {62, 64, 72, 255});
    // Draws one bus at a ground point given in metres. `full` takes the size from FootprintOf
    // instead of LotFootprint, which the buses at garage exits use. The marks go on after the
    // body, so their order here decides what stays visible.
    auto drawBus = [&](const BusAttr& b, glm::vec2 at, bool faint, bool full = false) {
        const Footprint f = full ? FootprintOf(b.Type) : LotFootprint(b.Type);
        const glm::vec2 c = px(at), dir = along(b.RotationY);
        // A hidden bus must not give its colour away in the picture, so it takes the colour of
        // Color_0.
        glm::u8vec4 body = b.IsHide ? BusColour(ColorEnum::Color_0) : BusColour(b.Color);
        if (faint) body.a = 110;
        canvas.FillBox(c, {f.width * 0.5f * s, f.length * 0.5f * s}, dir, {20, 20, 24, body.a});
        // The dark box beneath is 2 pixels larger on each side and stays visible as an outline. At
        // a scale so small that half a bus is under 2 pixels, the body vanishes and only the
        // outline box is left.
        canvas.FillBox(c, {f.width * 0.5f * s - 2.f, f.length * 0.5f * s - 2.f}, dir, body);
        // The arrow on the roof: a pale nose toward the way out.
        canvas.FillBox(c + dir * (f.length * 0.3f * s), {f.width * 0.25f * s, f.length * 0.12f * s},
                       dir, {255, 255, 255, 200});
        if (b.Type == BusType::Ambulance) {
            // Two bars with swapped extents make a cross. Both are sized from the width, so its
            // arms are equally long whatever the length of the bus.
            canvas.FillBox(c, {f.width * 0.12f * s, f.width * 0.35f * s}, dir,
                           {255, 255, 255, 255});
            canvas.FillBox(c, {f.width * 0.35f * s, f.width * 0.12f * s}, dir,
                           {255, 255, 255, 255});
        }
        if (b.IsHide)
            canvas.Text(static_cast<int>(c.x) - 4, static_cast<int>(c.y) - 5, "?",
                        {255, 255, 255, 255}, 2);
        if (b.GuideBomb > 0) canvas.FillBox(c, {0.2f * s, 0.2f * s}, dir, {0, 0, 0, 255});
    };
    for (const BusAttr& b : map.Normal) drawBus(b, GroundPoint(b.Pos), false);
    for (size_t gi = 0; gi < map.Cheku.size(); ++gi) {
        const ChekuAttr& g = map.Cheku[gi];
        // front() needs a bus to return. Skipping by index, not by removing the entry, keeps gi in
        // step with GarageBuilding and GarageExit for the garages that follow.
        if (g.BusList.empty()) continue;
        // A copy, since the heading is replaced and the map is const. Only the front bus is drawn;
        // the number on the shed counts it together with those behind it.
        BusAttr first = g.BusList.front();
        first.RotationY = GARAGE_HEADING;
        const GroundBox shed = GarageBuilding(static_cast<int>(gi));
        canvas.FillBox(px(shed.centre), {shed.size.width * 0.5f * s, shed.size.length * 0.5f * s},
                       along(shed.rotationY), {120, 72, 50, 255});
        drawBus(first, GarageExit(static_cast<int>(gi)), false, true);
        canvas.Text(static_cast<int>(px(shed.centre).x) - 4,
                    static_cast<int>(px(shed.centre).y) - 5, std::to_string(g.BusList.size()),
                    {255, 255, 255, 255}, 2);
    }
    for (const BarrierAttr& b : map.Barrier)
        canvas.FillBox(px(GroundPoint(b.Pos)),
                       {BARRIER_FOOTPRINT.width * 0.5f * s, BARRIER_FOOTPRINT.length * 0.5f * s},
                       along(b.RotationY), {250, 150, 20, 255});
    // Belt buses wait in a row below the lot.
    for (size_t i = 0; i < map.Conveyor.size() && i < 9; ++i) {
        BusAttr b = map.Conveyor[i];
        b.RotationY = GARAGE_HEADING;
        drawBus(b, {LOT_MIN_X + 0.8f + 1.3f * static_cast<float>(i), BELT_Z}, true);
    }
    // Picture() returns a reference, so without the move the whole pixel buffer would be copied.
    return std::move(canvas.Picture());
}

engine::Image DrawCurve(const std::vector<CurvePoint>& points) {
    const int left = 60, bottom = 40, top = 30, right = 20, barW = 8;
    const int n = static_cast<int>(points.size());
    // An empty curve still gets one slot of width, and the result is a chart with grid and title
    // but no bars.
    const int width = left + right + std::max(1, n) * barW, height = 360;
    Canvas canvas(width, height, {250, 250, 246, 255});
    const int plotH = height - bottom - top;
    const int y0 = height - bottom;
    for (int pct = 0; pct <= 100; pct += 25) {
        // The plot is 360 - 40 - 30 = 290 pixels high and stands on y = 320, so the 50% line is at
        // 320 - 145 = 175. Multiplying before dividing matters: pct / 100 alone would be 0 for
        // each line below 100.
        const int y = y0 - plotH * pct / 100;
        canvas.FillRect(left, y, width - right, y + 1, {210, 210, 210, 255});
        canvas.Text(8, y - 5, std::to_string(pct) + "%", {90, 90, 90, 255}, 2);
    }
    // Starts at 1 so that the scaling below never divides by zero, even when no level has a bus.
    int maxBuses = 1;
    for (const CurvePoint& p : points) maxBuses = std::max(maxBuses, p.buses);
    // Negative x means there is no point yet. Real points start at left + 4, so the test below
    // skips only the first one.
    glm::vec2 prev(-1.f);
    for (int i = 0; i < n; ++i) {
        const CurvePoint& p = points[static_cast<size_t>(i)];
        // Bar: how often the bot loses the level on one go (its difficulty).
        const double loss = std::clamp(1.0 - p.winRate, 0.0, 1.0);
        const int x = left + i * barW;
        // A win rate of 0.5 gives a loss of 0.5 and a top at 320 - 145 = 175, in red since it is
        // above 0.4. A level that is always won has its top at y0 and shows no bar.
        const int barTop = y0 - static_cast<int>(loss * plotH);
        const glm::u8vec4 colour = loss > 0.4    ? glm::u8vec4{220, 70, 60, 255}
                                   : loss > 0.15 ? glm::u8vec4{245, 160, 40, 255}
                                                 : glm::u8vec4{80, 170, 90, 255};
        canvas.FillRect(x + 1, barTop, x + barW - 1, y0, colour);
        // Line: buses on the lot (scaled to the plot).
        const glm::vec2 pt(static_cast<float>(x) + barW * 0.5f,
                           static_cast<float>(y0) - static_cast<float>(p.buses) /
                                                        static_cast<float>(maxBuses) *
                                                        static_cast<float>(plotH));
        // Each segment runs from the middle of the last bar to the middle of this one. Both are
        // already painted, so the line stays on top of them.
        if (prev.x >= 0.f) canvas.Line(prev, pt, {40, 80, 200, 255}, 2.f);
        prev = pt;
        // Numbering each level would make the labels overlap, as a slot is 8 pixels wide and one
        // digit already needs that much.
        if (p.level % 10 == 0)
            canvas.Text(x - 4, y0 + 8, std::to_string(p.level), {60, 60, 60, 255}, 2);
    }
    canvas.Text(left, 8, "LOSS RATE PER LEVEL - BARS.  BUSES PER SUB-LEVEL - LINE",
                {40, 40, 40, 255}, 2);
    return std::move(canvas.Picture());
}

bool SavePicture(const engine::Image& image, const std::string& path) {
    return engine::SavePng(image, path);
}

}  // namespace kerbside::designer

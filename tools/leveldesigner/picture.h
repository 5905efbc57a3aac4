#pragma once
// Software drawing for the designer's pictures: a top view of a sub-level (buses as rectangles in
// their colours with a notch at the front, hidden ones grey, garages, barriers) and the chart of
// the difficulty curve. Written as PNG through the engine's image writer.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/image.h"
#include "game/data/level_map.h"

namespace kerbside::designer {

class Canvas {
public:
    Canvas(int width, int height, glm::u8vec4 background);
    engine::Image& Picture() { return image; }

    void FillRect(int x0, int y0, int x1, int y1, glm::u8vec4 colour);
    // A rotated rectangle: centre, half extents, its unit "along" axis, in pixels.
    void FillBox(glm::vec2 centre, glm::vec2 halfSize, glm::vec2 along, glm::u8vec4 colour);
    void Line(glm::vec2 a, glm::vec2 b, glm::u8vec4 colour, float width = 1.f);
    // Digits and a few letters in a 3x5 pixel font scaled by `scale`.
    void Text(int x, int y, const std::string& text, glm::u8vec4 colour, int scale = 2);

private:
    void Blend(int x, int y, glm::u8vec4 colour);
    engine::Image image;
};

// The passenger colour of a bus colour (0 to 11) as the designer draws it.
glm::u8vec4 BusColour(ColorEnum colour);

// Top view of a layout, `pixelsPerMetre` scale (the lot is 12 x 11 m).
engine::Image DrawLayout(const LevelMap& map, int pixelsPerMetre = 40);

struct CurvePoint {
    int level = 0;
    double winRate = 1.0;  // a whole level won in one go without props
    int buses = 0;
};
engine::Image DrawCurve(const std::vector<CurvePoint>& points);

bool SavePicture(const engine::Image& image, const std::string& path);

}  // namespace kerbside::designer

#pragma once
// Draws a draw list into a picture on the CPU: the reference the GL renderer is checked against,
// and the way interface screenshots are made with no GPU (tests, tools). Bilinear sampling,
// straight-alpha blending, clip rects, exactly as the draw list describes.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/image.h"
#include "engine/render/draw_list.h"

namespace engine {

// Draws every quad of the list over the picture (sized to the list's screen when empty).
void CompositeDrawList(const DrawList& list, Image& target,
                       const glm::vec4& clearColor = glm::vec4(0.f, 0.f, 0.f, 1.f));

// PNG files (engine/core/png_file.h); saving logs why it fails, loading just says false.
bool SavePng(const Image& image, const std::string& path);
bool LoadPng(const std::string& path, Image& out);

// Share of pixels whose channels differ by more than `tolerance` (0..255), and the largest
// difference; writes a picture of the differences (red where they differ) when asked.
struct ImageDiff {
    double differingShare = 1.0;
    int maxDifference = 255;
    bool sameSize = false;
};
ImageDiff CompareImages(const Image& a, const Image& b, int tolerance, Image* diffOut = nullptr);

}  // namespace engine

#pragma once
// A picture in memory: 8-bit RGBA rows, top row first. Sprites load into it, text renders into
// it, screenshots are read back into it. The renderer uploads an image once per (id, version).
//
// Pixels may come later than the size: a sprite knows its size from its file header and is
// decoded the first time something reads its pixels, a label is laid out at once and drawn on
// first need. A run that never draws (headless) never pays for them. Whoever reads the pixels of
// an image it did not fill itself goes through Pixels(). Pixels that can be made again may be
// let go once the GPU has its copy (ReleasePixels): a sprite decodes again, a label draws again,
// should anything read them later.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes once made (see Pixels)
    uint64_t id = 0;              // unique per image object; 0 = not yet assigned
    uint32_t version = 0;         // bumped when the pixels change
    // Fills `pixels` on first need, and again after ReleasePixels. A maker that fails leaves the
    // pixels empty (drawn as a plain tinted rectangle) and logs why; it is not asked again.
    std::function<void(Image&)> makePixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    // True while the pixels are still to be made.
    bool PixelsPending() const { return makePixels && !pixelsMade; }
    // The pixels, made first when they are still to come. Not for several threads at once.
    const std::vector<uint8_t>& Pixels() const;
    // Frees the pixels of an image that can make them again; an image filled by hand keeps them.
    // Changes neither the picture nor its version.
    void ReleasePixels() const;
    static uint64_t NextId();

private:
    mutable bool pixelsMade = false;
};

}  // namespace engine

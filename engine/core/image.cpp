#include "engine/core/image.h"

#include <utility>

namespace engine {

const std::vector<uint8_t>& Image::Pixels() const {
    if (PixelsPending()) {
        // Images are created mutable (make_shared<Image>) and handed out as const; making the
        // pixels they promised does not change what the picture is.
        Image& self = const_cast<Image&>(*this);
        pixelsMade = true;
        self.makePixels(self);
    }
    return pixels;
}

void Image::ReleasePixels() const {
    if (!makePixels || !pixelsMade) return;
    Image& self = const_cast<Image&>(*this);
    std::vector<uint8_t>().swap(self.pixels);
    pixelsMade = false;
}

uint64_t Image::NextId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace engine

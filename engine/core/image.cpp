#include "engine/core/image.h"

#include <utility>

namespace engine {

const std::vector<uint8_t>& Image::Pixels() const {
    if (makePixels) {
        // Images are created mutable (make_shared<Image>) and handed out as const; making the
        // pixels they promised does not change what the picture is.
        Image& self = const_cast<Image&>(*this);
        std::function<void(Image&)> make = std::move(self.makePixels);
        self.makePixels = nullptr;
        make(self);
    }
    return pixels;
}

uint64_t Image::NextId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace engine

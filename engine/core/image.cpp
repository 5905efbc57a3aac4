#include "engine/core/image.h"

namespace engine {

uint64_t Image::NextId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace engine

#pragma once
// A picture in memory: 8-bit RGBA rows, top row first. Sprites load into it, text renders into
// it, screenshots are read back into it. The renderer uploads an image once per (id, version).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
    uint64_t id = 0;              // unique per image object; 0 = not yet assigned
    uint32_t version = 0;         // bumped when the pixels change

    bool Empty() const { return width <= 0 || height <= 0; }
    static uint64_t NextId();
};

}  // namespace engine

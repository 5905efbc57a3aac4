#pragma once
// The smaller levels of a texture, made on the CPU before upload instead of by glGenerateMipmap.
//
// Why not the driver's: on a software GL (Mesa's llvmpipe, what CI and the offscreen window run
// on) glGenerateMipmap compiles a blit shader per kind of texture the first time, some 50-100 ms
// each, and the first frame of the game uploads several kinds of texture. Made here, the levels
// cost a few milliseconds of plain arithmetic and no compiling, on every driver.
//
// The filter is the one the driver uses: each texel of a level is the bilinear sample of the level
// above at the texel's centre (a 2:1 reduction, rounded down, at least 1), with 8-bit weights and
// rounding at each of the two steps as llvmpipe's unorm8 sampler does. For levels halved from
// even sizes that is the 2x2 average and equals the driver's texel for texel; where a size is odd
// the weights come from the texel centres and a few texels may be 1/255 off the driver's.
#include <cstdint>
#include <vector>

namespace engine {

// The level below `src` (w x h, 8-bit RGBA, rows top first, no padding) into `dst`, resized to
// the level's size, which comes back in `dw`, `dh`.
void MakeMipLevel(const uint8_t* src, int w, int h, std::vector<uint8_t>& dst, int& dw, int& dh);

}  // namespace engine

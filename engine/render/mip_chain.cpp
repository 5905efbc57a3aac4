#include "engine/render/mip_chain.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where the centre of texel `i` of a level of `to` texels samples the level of `from` texels:
// the texel below it, the one after, and the weight of the one after in 1/256.
struct Tap {
    int i0, i1, weight;
};

Tap TapFor(int i, int from, int to) {
    const float u = (float(i) + 0.5f) / float(to);
    const int fixed = int(std::lrintf(u * float(from) * 256.f)) - 128;
    Tap t{fixed >> 8, (fixed >> 8) + 1, fixed & 255};
    t.i0 = std::clamp(t.i0, 0, from - 1);
    t.i1 = std::clamp(t.i1, 0, from - 1);
    return t;
}

inline int Lerp(int a, int b, int weight) {
    return a + (((b - a) * weight + 128) >> 8);
}

}  // namespace

void MakeMipLevel(const uint8_t* src, int w, int h, std::vector<uint8_t>& dst, int& dw, int& dh) {
    dw = std::max(1, w / 2);
    dh = std::max(1, h / 2);
    dst.resize(size_t(dw) * size_t(dh) * 4);
    // Every row samples the same columns: their taps are worked out once per level (a texture's
    // upload is on the first frame's path, and this was most of its cost).
    static thread_local std::vector<Tap> columns;
    columns.resize(size_t(dw));
    for (int x = 0; x < dw; ++x) columns[size_t(x)] = TapFor(x, w, dw);
    const size_t stride = size_t(w) * 4;
    for (int y = 0; y < dh; ++y) {
        const Tap ty = TapFor(y, h, dh);
        const uint8_t* row0 = src + size_t(ty.i0) * stride;
        const uint8_t* row1 = src + size_t(ty.i1) * stride;
        uint8_t* out = dst.data() + size_t(y) * size_t(dw) * 4;
        for (int x = 0; x < dw; ++x) {
            const Tap& tx = columns[size_t(x)];
            const size_t a = size_t(tx.i0) * 4, b = size_t(tx.i1) * 4;
            for (size_t c = 0; c < 4; ++c) {
                const int top = Lerp(row0[a + c], row0[b + c], tx.weight);
                const int bottom = Lerp(row1[a + c], row1[b + c], tx.weight);
                out[size_t(x) * 4 + c] = uint8_t(Lerp(top, bottom, ty.weight));
            }
        }
    }
}

}  // namespace engine

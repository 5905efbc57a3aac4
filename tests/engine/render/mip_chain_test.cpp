// The smaller levels of a texture made on the CPU: the 2x2 average where a size halves evenly, the
// bilinear sample at the texel centres where it does not, and against the driver's own
// glGenerateMipmap on Mesa's llvmpipe: equal texel for texel on even sizes, at most 1/255 off
// elsewhere.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/mip_chain.h"
#include "render_test_support.h"

namespace engine::testing {
namespace {

std::vector<uint8_t> Random(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (uint8_t& p : pixels) p = uint8_t(rng() & 255);
    return pixels;
}

TEST(MipChainTest, EachLevelHalvesTheSizeDownToOneTexel) {
    struct Case {
        int w, h, dw, dh;
    } cases[] = {{64, 64, 32, 32}, {5, 3, 2, 1}, {1, 9, 1, 4}, {1, 1, 1, 1}, {300, 1, 150, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> level;
        int dw = 0, dh = 0;
        MakeMipLevel(Random(c.w, c.h, 1).data(), c.w, c.h, level, dw, dh);
        EXPECT_EQ(dw, c.dw) << c.w << "x" << c.h;
        EXPECT_EQ(dh, c.dh) << c.w << "x" << c.h;
        EXPECT_EQ(level.size(), size_t(c.dw) * size_t(c.dh) * 4);
    }
}

TEST(MipChainTest, AnEvenSizeAveragesEachTwoByTwoBlockRoundingEachStepUp) {
    // Rows (10, 13) and (200, 255): 12 on top (11.5 up), 228 below (227.5 up), then 120.
    const uint8_t block[16] = {10, 0, 0, 255, 13, 0, 0, 255, 200, 0, 0, 255, 255, 0, 0, 255};
    std::vector<uint8_t> level;
    int dw = 0, dh = 0;
    MakeMipLevel(block, 2, 2, level, dw, dh);
    ASSERT_EQ(level.size(), 4u);
    EXPECT_EQ(level[0], 120);
    EXPECT_EQ(level[3], 255);
    // A flat picture stays flat at every level.
    std::vector<uint8_t> flat(size_t(37) * 21 * 4, 77);
    MakeMipLevel(flat.data(), 37, 21, level, dw, dh);
    EXPECT_TRUE(std::all_of(level.begin(), level.end(), [](uint8_t v) { return v == 77; }));
}

TEST(MipChainTest, MatchesTheDriversOwnLevels) {
    REQUIRE_GL(renderer);
    // Other drivers filter their own way; the claim is about the one CI and the window run on.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name || !std::strstr(name, "llvmpipe")) GTEST_SKIP() << "not Mesa's llvmpipe";
    GLuint fbo = 0, texture = 0;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const int sizes[][2] = {{64, 64}, {160, 120}, {192, 128}, {37, 21}, {300, 80}, {257, 129}};
    for (const auto& size : sizes) {
        int w = size[0], h = size[1];
        std::vector<uint8_t> level = Random(w, h, unsigned(w * 7 + h));
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        for (int l = 1; w > 1 || h > 1; ++l) {
            const bool even = w % 2 == 0 && h % 2 == 0;
            std::vector<uint8_t> ours;
            int dw = 0, dh = 0;
            MakeMipLevel(level.data(), w, h, ours, dw, dh);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, l);
            std::vector<uint8_t> theirs(ours.size());
            glReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, theirs.data());
            int largest = 0;
            for (size_t i = 0; i < ours.size(); ++i)
                largest = std::max(largest, std::abs(int(ours[i]) - int(theirs[i])));
            EXPECT_LE(largest, even ? 0 : 1) << size[0] << "x" << size[1] << " level " << l;
            // The next level is made from the driver's, so each level is judged on its own.
            level = theirs;
            w = dw;
            h = dh;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace engine::testing

#pragma once
// Helpers for render tests: one offscreen GLES window for the whole test program, camera set-ups,
// and comparison with the reference pictures in tests/fixtures/render/.
//
// Reference pictures: when one is missing or KERBSIDE_UPDATE_RENDER_REFERENCES=1, the frame just
// drawn is written as the new reference (and the test says so). On a mismatch the frame and a
// picture of the differences are written to the temp folder, and their paths are in the failure.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/core/image.h"
#include "engine/render/renderer.h"

namespace engine::testing {

// The shared GLES renderer, drawing into a 256x256 offscreen window; nullptr when no GLES 3.0
// context can be made on this machine. It lives until the process ends, and with it SDL's video
// and the GL driver, however many other windows open and close meanwhile.
Renderer* GlRenderer();
constexpr int GL_WINDOW_SIZE = 256;

#define REQUIRE_GL(renderer)                              \
    Renderer* renderer = ::engine::testing::GlRenderer(); \
    if (!renderer) GTEST_SKIP() << "no GLES 3.0 context on this machine"

// A perspective camera at `eye` looking at `target` (the game's left-handed world).
FrameSettings LookAt(const glm::vec3& eye, const glm::vec3& target, float aspect = 1.f,
                     float fovDegrees = 45.f, const glm::vec3& up = glm::vec3(0.f, 1.f, 0.f));

// Draws what was submitted since BeginFrame and reads the frame back.
Image EndAndRead(Renderer& renderer);

// Compares with tests/fixtures/render/<name>.png: at most `maxShare` of the pixels may differ by
// more than `tolerance` (0..255) in some channel.
void ExpectMatchesReference(const Image& actual, const std::string& name, int tolerance = 12,
                            double maxShare = 0.01);

// The pixel at (x, y), top row first, as 0..255 values.
glm::ivec4 PixelAt(const Image& image, int x, int y);

}  // namespace engine::testing

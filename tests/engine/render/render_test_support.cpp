/*
 * Draws test frames in one offscreen GLES window and checks them against stored PNG pictures.
 * GlRenderer makes the window and renderer at its first call and hands out the same pair later. A
 * test then submits its frame, EndAndRead finishes it and fetches the pixels, and PixelAt or
 * ExpectMatchesReference serves to judge the result.
 */
#include "render_test_support.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/ui/soft_compositor.h"

namespace engine::testing {
namespace {

struct GlTarget {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    GlTarget() {
        // An SDL_VIDEODRIVER already in the environment wins, since the last argument is 0. This
        // must come before the window opens, as SDL reads the variable when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a hidden X window may own no pixels
        WindowSettings settings;
        settings.title = "render tests";
        settings.width = settings.height = GL_WINDOW_SIZE;
        settings.resizable = false;
        settings.hidden = true;
        settings.vsync = false;
        window = Window::Open(settings);
        if (window) renderer = CreateGlesRenderer();
    }
};

// Never destroyed: the GL driver stays loaded to the end, so what it keeps for the process is
// still reachable when the leak checker looks (and the sanitizer build stays clean).
GlTarget& Target() {
    // Runs once, so a failed start is kept too and later calls do not try again.
    static GlTarget* target = new GlTarget;
    return *target;
}

}  // namespace

// Size and options are set back on each call, so one test's changes do not reach the next.
Renderer* GlRenderer() {
    GlTarget& t = Target();
    if (!t.renderer) return nullptr;
    t.window->MakeCurrent();  // a test may have opened a window of its own
    t.renderer->SetTargetSize(GL_WINDOW_SIZE, GL_WINDOW_SIZE);
    t.renderer->Options() = RenderOptions{};
    return t.renderer.get();
}

FrameSettings LookAt(const glm::vec3& eye, const glm::vec3& target, float aspect, float fovDegrees,
                     const glm::vec3& up) {
    FrameSettings s;
    s.view = glm::lookAtLH(eye, target, up);
    s.projection = glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, 0.3f, 100.f);
    return s;
}

// The capture must exist before EndFrame to catch what drawing logs. The checks are EXPECT because
// ASSERT needs a function returning void.
Image EndAndRead(Renderer& renderer) {
    LogCapture log;
    renderer.EndFrame();
    EXPECT_EQ(log.CountOf(LogLevel::Error), 0)
        << (log.Lines().empty() ? "" : log.Lines().front().text);
    Image out;
    EXPECT_TRUE(renderer.ReadPixels(out));
    return out;
}

// Outside the picture it returns -1 in each channel, which no real pixel can hold.
glm::ivec4 PixelAt(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return glm::ivec4(-1);
    const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void ExpectMatchesReference(const Image& actual, const std::string& name, int tolerance,
                            double maxShare) {
    const std::string reference = std::string(KERBSIDE_TEST_FIXTURES) + "/render/" + name + ".png";
    const char* update = std::getenv("KERBSIDE_UPDATE_RENDER_REFERENCES");
    Image expected;
    if ((update && *update == '1') || !std::filesystem::exists(reference)) {
        ASSERT_TRUE(SavePng(actual, reference));
        std::cout << "[ reference ] wrote " << reference << "\n";
        return;
    }
    ASSERT_TRUE(LoadPng(reference, expected)) << reference;
    Image diff;
    const ImageDiff d = CompareImages(actual, expected, tolerance, &diff);
    // With the default share of 0.01, 655 of the 65536 pixels in a 256x256 frame may differ and
    // 656 fail. Unequal sizes fail whatever the share.
    if (d.sameSize && d.differingShare <= maxShare) return;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kerbside_render";
    std::filesystem::create_directories(dir);
    const std::string actualPath = (dir / (name + "_actual.png")).string();
    const std::string diffPath = (dir / (name + "_diff.png")).string();
    SavePng(actual, actualPath);
    if (!diff.Empty()) SavePng(diff, diffPath);
    ADD_FAILURE() << name << ": " << d.differingShare * 100.0 << "% of pixels differ (largest "
                  << d.maxDifference << ", same size " << d.sameSize << "); frame " << actualPath
                  << ", differences " << diffPath;
}

}  // namespace engine::testing

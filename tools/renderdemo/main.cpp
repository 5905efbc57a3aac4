// renderdemo: draws a small parking lot with the GLES renderer, offscreen, into a PNG.
//
//   renderdemo [--out FILE] [--size WIDTHxHEIGHT] [--single-draws]
//
// Runs with no display (SDL's offscreen driver on Mesa) unless SDL_VIDEODRIVER says otherwise.
// Prints the frame's counters, so the batching can be read off the same picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/ui/soft_compositor.h"
#include "lot_scene.h"

int main(int argc, char** argv) {
    std::string out = "renderer.png";
    int width = 540, height = 960;
    bool instancing = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 ||
                height < 16 || width > 4096 || height > 4096) {
                std::fprintf(stderr, "renderdemo: --size wants WIDTHxHEIGHT between 16 and 4096\n");
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--single-draws")) {
            instancing = false;
        } else {
            std::fprintf(stderr,
                         "usage: renderdemo [--out FILE] [--size WIDTHxHEIGHT] [--single-draws]\n");
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowSettings settings;
    settings.title = "renderdemo";
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    settings.vsync = false;
    auto window = engine::Window::Open(settings);
    if (!window) return 1;
    auto renderer = engine::CreateGlesRenderer();
    if (!renderer) return 1;
    const glm::ivec2 pixels = window->DrawableSize();
    renderer->SetTargetSize(pixels.x, pixels.y);
    renderer->Options().instancing = instancing;

    renderdemo::LotScene lot;
    renderer->BeginFrame(lot.Frame(float(pixels.x) / float(pixels.y)));
    lot.Submit(*renderer);
    const engine::FrameStats stats = renderer->EndFrame();
    engine::Image frame;
    if (!renderer->ReadPixels(frame) || !engine::SavePng(frame, out)) return 1;
    std::printf(
        "renderdemo: %dx%d, %dx MSAA, %d objects, %d draw calls, %d shadows, %d particles, "
        "%lld triangles -> %s\n",
        pixels.x, pixels.y, renderer->Samples(), stats.instances, stats.drawCalls, stats.shadows,
        stats.billboards, static_cast<long long>(stats.triangles), out.c_str());
    renderer.reset();  // before the window takes the GL context away
    return 0;
}

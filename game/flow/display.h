#pragma once
// The window and what is drawn in it each frame: the 3D scene through the main camera, then the
// interface on top. A headless run gets the null renderer and no window: the frame's CPU work is
// the same, nothing is drawn, nothing is read back. A game started without its interface draws
// only the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace kerbside {

class Display {
public:
    // A window of that many pixels with the GLES renderer, or nullptr (logged) when none can be
    // opened. A size below 1 keeps the window's default. The renderer keeps its linked shader
    // programs in `programFolder` for the next start (none kept when it is empty).
    static std::unique_ptr<Display> OpenWindow(int width, int height, bool withInterface,
                                               const std::string& programFolder = {});
    static std::unique_ptr<Display> Headless(bool withInterface);

    // Window events since the last frame; pointer events go to the input on the way.
    // False once the player closed the window.
    bool PumpEvents(const std::function<void(const engine::WindowEvent&)>& handler);
    // Draws the frame (scene, then interface) and shows it.
    void DrawFrame();
    // Draws the current frame again and writes it as a PNG. False when there are no pixels
    // (headless) or the file cannot be written.
    bool WriteScreenshot(const std::string& path);

    bool HasWindow() const { return window != nullptr; }
    bool Vsync() const { return window && window->VsyncOn(); }
    engine::Renderer& Renderer() { return *renderer; }

private:
    void Render();

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::DrawList overlay;
    bool withInterface = true;
    int64_t framesDrawn = 0;
};

}  // namespace kerbside

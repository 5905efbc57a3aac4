#pragma once
// The window and what is drawn in it each frame: the 3D scene through the main camera, then the
// interface on top. A headless run gets the null renderer and no window: the frame's CPU work is
// the same, nothing is drawn, nothing is read back.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render/draw_list.h"

namespace kerbside {

struct GameOptions;

class Display {
public:
    // A window with the GLES renderer, or nullptr (logged) when none can be opened.
    static std::unique_ptr<Display> OpenWindow(const GameOptions& options);
    static std::unique_ptr<Display> Headless();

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
};

}  // namespace kerbside

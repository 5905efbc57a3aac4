#pragma once
// The game's window: one SDL2 window with an OpenGL ES 3.0 context, portrait by default.
//
//   auto window = engine::Window::Open({});           // nullptr (logged) when no GL can be had
//   auto renderer = engine::CreateGlesRenderer();
//   while (window->PollEvents(onEvent)) { ... renderer->SetTargetSize(window->DrawableSize()) ...
//                                         window->Swap(); }
//
// - Sizes: the window size is in the desktop's units; DrawableSize is in pixels (twice as many on
//   a high-density screen). The renderer draws in pixels; Screen and Input are kept in step.
// - No display: with SDL_VIDEODRIVER=offscreen (Mesa's llvmpipe through EGL) the window is a
//   hidden pbuffer and frames are still drawn and read back, so tests and CI render for real.
//   When no video driver starts at all and none was asked for, Open tries offscreen itself.
// - MSAA and depth: asked for `samples` and `depthBits` (none by default: the renderer draws the
//   scene into its own target and copies the result here); when the driver refuses MSAA, the
//   window opens without it.
// - Frames are read back from the renderer's own target (Renderer::ReadPixels), so a swap does
//   not lose them; anything that reads the window itself must do so before Swap.
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Kerbside";
    int width = 540;  // desktop units; portrait 9:16 by default
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;  // desktop full screen (what a phone always is)
    bool vsync = true;
    // MSAA of the window itself; 0 or 1: none. The GLES renderer multisamples its own target,
    // so the window needs none unless something draws to it directly.
    int samples = 0;
    // Depth bits of the window itself. The GLES renderer draws the scene into its own target, with
    // a depth buffer of its own, and brings only the finished picture here, so by default the
    // window has none (a screen-sized buffer nothing would read).
    int depthBits = 0;
    bool hidden = false;
};

struct WindowEvent {
    enum class Kind {
        Quit,       // the window was closed or the system ends the app: flush and stop
        Resized,    // the drawable size changed (width, height are the new pixel size)
        FocusLost,  // another window took the keyboard: flush the save
        FocusGained,
        Background,  // minimised or sent to the background: flush the save, pause
        Foreground,
    };
    Kind kind = Kind::Quit;
    int width = 0;
    int height = 0;
};

class Window {
public:
    // Opens the window and makes its GL context current; nullptr and a logged error when
    // neither a window nor a GLES 3.0 context can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the event queue: pointer events go to engine::Input, everything the app must act on
    // goes to `handler` (may be empty). False once the window has been asked to quit.
    bool PollEvents(const std::function<void(const WindowEvent&)>& handler);
    // Shows the frame drawn since the last swap.
    void Swap();
    // Makes this window's GL context the current one (needed only with more than one window).
    void MakeCurrent();

    glm::ivec2 DrawableSize() const;
    glm::ivec2 Size() const;
    int Samples() const { return samples; }
    bool VsyncOn() const { return vsync; }
    bool QuitRequested() const { return quitRequested; }
    // The video driver in use ("x11", "wayland", "offscreen", ...).
    const char* VideoDriver() const;
    SDL_Window* Handle() const { return window; }

private:
    Window() = default;
    void SyncSizes();

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    int samples = 0;
    bool vsync = false;
    bool quitRequested = false;
    bool videoStarted = false;
    glm::ivec2 lastDrawable{0};
};

}  // namespace engine

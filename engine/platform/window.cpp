/*
 * Opens an SDL window with a GLES context and turns SDL's events into input, text editing and
 * window events. Open starts video, tries window and context together, then sets swap interval,
 * sizes and the text input hook; the destructor undoes this in reverse dependency order.
 * PollEvents offers each event to Input first and keeps lastDrawable current, which is both the
 * size reported to the handler and the value that tells a real resize from a repeated one.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "engine/ui/input_field.h"

namespace engine {
namespace {

// Starts SDL's video (counted: each start is matched by one SDL_QuitSubSystem).
bool StartVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Copied at once, because SDL keeps the message in its own buffer and later calls can
    // overwrite it.
    const std::string reason = SDL_GetError();
    // No display and no driver asked for: draw offscreen rather than not at all.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment is not swapped for another: failing to start it is an
    // error.
    if (asked && *asked) {
        Log::ErrorF("Window: video driver {} does not start: {}", asked, reason);
        return false;
    }
    Log::WarningF("Window: no display ({}); drawing offscreen", reason);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    Log::ErrorF("Window: the offscreen video driver does not start either: {}", SDL_GetError());
    return false;
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both. The reset clears whatever an earlier attempt asked for.
void AskForContext(int samples, int depthBits) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
    if (!StartVideo()) return nullptr;
    std::unique_ptr<Window> w(new Window());
    // Set before anything else can fail, so that each early return below lets the destructor
    // balance StartVideo.
    w->videoStarted = true;
    const int width = settings.width > 0 ? settings.width : 540;
    const int height = settings.height > 0 ? settings.height : 960;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // With MSAA first, then without: some drivers have no multisampled configs at all.
    const int wanted = settings.samples > 1 ? settings.samples : 0;
    // With 4 samples wanted this tries 4, then 0. With none wanted, the check at the end of the
    // loop stops it after one try.
    for (int samples : {wanted, 0}) {
        AskForContext(samples, std::max(0, settings.depthBits));
        w->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (w->window) {
            w->context = SDL_GL_CreateContext(w->window);
            if (w->context) break;
            Log::WarningF("Window: no GLES 3.0 context with {}x MSAA: {}", samples, SDL_GetError());
            // The multisample choice is made when the window is created, so the next attempt needs
            // a new window. The pointer is cleared so the destructor cannot destroy it twice.
            SDL_DestroyWindow(w->window);
            w->window = nullptr;
        } else {
            Log::WarningF("Window: no window with {}x MSAA: {}", samples, SDL_GetError());
        }
        if (samples == 0) break;
    }
    if (!w->context) {
        Log::ErrorF("Window: cannot open a GLES 3.0 window on {}",
                    SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no video driver");
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, static_cast<SDL_GLContext>(w->context));
    int buffers = 0, samples = 0;
    // Reads back what the driver granted, which can differ from what was asked.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    w->samples = buffers > 0 ? samples : 0;
    // SDL_GL_SetSwapInterval returns nonzero when an interval is refused, so plain sync is tried
    // only after adaptive fails, and vsync stays false if both do.
    if (settings.vsync) {
        // Adaptive sync first (late frames tear instead of halving the rate), then plain.
        w->vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Gives Screen and Input their sizes before the first event, and gives later resize events a
    // real size to compare with.
    w->SyncSizes();
    // Text comes in only while an input field has the focus (a phone shows its keyboard then).
    SDL_StopTextInput();
    InputField::SetTextInputHook([](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); });
    const glm::ivec2 pixels = w->DrawableSize();
    Log::InfoF("Window: {}x{} pixels on {} ({}x MSAA, vsync {})", pixels.x, pixels.y,
               w->VideoDriver(), w->samples, w->vsync ? "on" : "off");
    return w;
}

Window::~Window() {
    // The hook goes first so that no input field calls SDL's text input once video is down. The
    // context is then deleted before its window, and the null checks let a half-opened window
    // clean up as well.
    InputField::SetTextInputHook(nullptr);
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    // A size of 0 is raised to 1, so both sides can be used as divisors.
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w < 1 ? 1 : w, h < 1 ? 1 : h};
}

glm::ivec2 Window::Size() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

const char* Window::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "none";
}

// Screen is given pixels and Input is given desktop units: at double density a 540x960 window sets
// Screen to 1080x1920 and Input to 540x960.
void Window::SyncSizes() {
    lastDrawable = DrawableSize();
    const glm::ivec2 units = Size();
    Screen::SetSize(lastDrawable.x, lastDrawable.y);
    Input::Get().SetWindowSize(units.x, units.y);
}

// Empties the whole queue even after a quit arrives. The quit flag is never cleared here, so later
// calls return false too.
bool Window::PollEvents(const std::function<void(const WindowEvent&)>& handler) {
    // Reads lastDrawable when called, so a Resized event sent after SyncSizes carries the new
    // size.
    auto tell = [&](WindowEvent::Kind kind) {
        if (!handler) return;
        WindowEvent e;
        e.kind = kind;
        e.width = lastDrawable.x;
        e.height = lastDrawable.y;
        handler(e);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // An event that Input reports as handled goes no further, so it reaches neither the text
        // field nor the handler.
        if (Input::Get().HandleSdlEvent(event)) continue;
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // Closing the last window makes SDL send both a close event and SDL_QUIT; the flag
                // lets the handler hear Quit once.
                if (!quitRequested) {
                    quitRequested = true;
                    tell(WindowEvent::Kind::Quit);
                }
                break;
            case SDL_TEXTINPUT:
                InputField::TypeFocused(event.text.text);
                break;
            case SDL_KEYDOWN:
                // These keys do not arrive as SDL_TEXTINPUT, so they are taken from the key press.
                if (event.key.keysym.sym == SDLK_BACKSPACE)
                    InputField::BackspaceFocused();
                else if (event.key.keysym.sym == SDLK_RETURN ||
                         event.key.keysym.sym == SDLK_KP_ENTER)
                    InputField::SubmitFocused();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                tell(WindowEvent::Kind::Background);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                tell(WindowEvent::Kind::Foreground);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    // SDL can send both events for one resize. The sizes are synced each time, but
                    // the handler is told only when the pixel size changed.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: {
                        const glm::ivec2 before = lastDrawable;
                        SyncSizes();
                        if (lastDrawable != before) tell(WindowEvent::Kind::Resized);
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        tell(WindowEvent::Kind::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        tell(WindowEvent::Kind::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        tell(WindowEvent::Kind::Background);
                        break;
                    // SDL also sends this when a maximised window returns to normal, so Foreground
                    // can arrive with no Background before it.
                    case SDL_WINDOWEVENT_RESTORED:
                        tell(WindowEvent::Kind::Foreground);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        if (!quitRequested) {
                            quitRequested = true;
                            tell(WindowEvent::Kind::Quit);
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return !quitRequested;
}

// With vsync on, this can block until the display refreshes.
void Window::Swap() {
    SDL_GL_SwapWindow(window);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
}

}  // namespace engine

#include "game/flow/display.h"

#include "engine/core/image.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/soft_compositor.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_mgr.h"

namespace kerbside {

std::unique_ptr<Display> Display::OpenWindow(int width, int height, bool withInterface,
                                             const std::string& programFolder) {
    engine::WindowSettings settings;
    if (width > 0 && height > 0) {
        settings.width = width;
        settings.height = height;
    }
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings);
    if (!window) return nullptr;
    std::unique_ptr<engine::Renderer> renderer = engine::CreateGlesRenderer(programFolder);
    if (!renderer) return nullptr;
    auto display = std::unique_ptr<Display>(new Display());
    display->withInterface = withInterface;
    glm::ivec2 size = window->DrawableSize();
    renderer->SetTargetSize(size.x, size.y);
    engine::Log::InfoF("Kerbside: window {}x{} pixels on {}, {} samples", size.x, size.y,
                       window->VideoDriver(), renderer->Samples());
    display->window = std::move(window);
    display->renderer = std::move(renderer);
    return display;
}

std::unique_ptr<Display> Display::Headless(bool withInterface) {
    auto display = std::unique_ptr<Display>(new Display());
    display->withInterface = withInterface;
    display->renderer = engine::CreateNullRenderer();
    display->renderer->SetTargetSize(engine::Screen::Width(), engine::Screen::Height());
    return display;
}

bool Display::PumpEvents(const std::function<void(const engine::WindowEvent&)>& handler) {
    if (!window) return true;
    bool open = window->PollEvents([&](const engine::WindowEvent& e) {
        if (e.kind == engine::WindowEvent::Kind::Resized) {
            renderer->SetTargetSize(e.width, e.height);
            if (withInterface) UIRootTwoD::Resize(e.width, e.height);
        }
        if (handler) handler(e);
    });
    return open;
}

void Display::Render() {
    engine::FrameSettings frame;
    frame.viewport = {0, 0, renderer->TargetWidth(), renderer->TargetHeight()};
    if (engine::Camera* camera = engine::Camera::Main()) {
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.background = camera->clearColor;
    }
    // Under the splash the scene is not drawn at all: nothing of it would show, and the first
    // frame then builds only the interface's programs. That very first frame is also drawn
    // straight into the window, so the first picture does not wait for the multisampled target
    // to be made, cleared and resolved; the next frame (the one that loads the game) makes it.
    // Only the first: on Mesa a run of frames drawn straight costs the driver more memory than
    // the target it saves.
    const bool covered = withInterface && WindowMgr::Instance().ScreenCovered();
    frame.multisample = !(covered && framesDrawn == 0);
    framesDrawn++;
    renderer->BeginFrame(frame);
    if (engine::Camera::Main() && !covered) engine::SubmitScene(engine::Scene::Get(), *renderer);
    overlay.Clear();
    if (withInterface) UIRootTwoD::BuildFrame(overlay);
    renderer->SubmitOverlay(overlay);
    renderer->EndFrame();
}

void Display::DrawFrame() {
    Render();
    if (window) window->Swap();
}

bool Display::WriteScreenshot(const std::string& path) {
    if (!window) {
        engine::Log::Warning("Kerbside: no screenshot without a window (--headless)");
        return false;
    }
    Render();
    engine::Image image;
    if (!renderer->ReadPixels(image) || !engine::SavePng(image, path)) {
        engine::Log::Error("Kerbside: cannot write the screenshot " + path);
        return false;
    }
    engine::Log::Info("Kerbside: screenshot " + path);
    return true;
}

}  // namespace kerbside

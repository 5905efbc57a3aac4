#pragma once
// The renderer: one frame is BeginFrame, any number of Submit calls, the interface's draw list,
// then EndFrame, which culls, batches and draws (3D scene first, the interface on top). The
// platform presents the result.
//
// Backends: GLES 3.0 (CreateGlesRenderer, needs a current GL context) and a null renderer for
// headless runs (CreateNullRenderer) that does all the CPU work and draws nothing. A new backend
// provides Execute (replay a built RenderQueue), ReadPixels and Name; everything else is shared.
//
// Passes: EndFrame may run more than once per presented frame (several cameras); set
// clearColor = false in later passes to draw over the earlier ones.
#include <memory>
#include <string>

#include "engine/core/image.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual const char* Name() const = 0;
    // The size of what is drawn into, in pixels (the window's drawable size).
    virtual void SetTargetSize(int width, int height);
    int TargetWidth() const { return targetWidth; }
    int TargetHeight() const { return targetHeight; }

    void BeginFrame(const FrameSettings& settings);
    void Submit(const DrawItem& item);
    void SubmitBillboards(const Billboard* particles, size_t count,
                          std::shared_ptr<const Image> texture = nullptr,
                          BillboardBlend blend = BillboardBlend::Alpha);
    // The interface's quads, drawn over the 3D scene at EndFrame. The list must stay alive until
    // then.
    void SubmitOverlay(const DrawList& list);
    // Draws what was submitted; returns the counters of this pass.
    FrameStats EndFrame();

    // Reads the pixels drawn so far into `out` (top row first). False when the backend has no
    // pixels (null renderer) or the read failed.
    virtual bool ReadPixels(Image& out) = 0;
    // Multisample count of the target (0 or 1: none).
    virtual int Samples() const { return 0; }

    RenderOptions& Options() { return options; }
    const FrameStats& LastStats() const { return lastStats; }
    const RenderQueue& Queue() const { return queue; }
    int64_t FrameNumber() const { return frameNumber; }

protected:
    Renderer() = default;
    virtual void Execute(const RenderQueue& queue, const FrameSettings& settings,
                         FrameStats& stats) = 0;

    int targetWidth = 1;
    int targetHeight = 1;

private:
    RenderQueue queue;
    FrameSettings settings;
    RenderOptions options;
    FrameStats lastStats;
    const DrawList* overlay = nullptr;
    bool inFrame = false;
    int64_t frameNumber = 0;
};

std::unique_ptr<Renderer> CreateNullRenderer();
// Needs a current GLES 3.0 context; nullptr (and a logged error) when the shaders do not build.
// Programs are built on first use; with a folder, the linked ones are kept there for the next
// start (see program_cache.h).
std::unique_ptr<Renderer> CreateGlesRenderer(const std::string& programFolder = {});

}  // namespace engine

/*
 * Guards the frame sequence and runs each pass in order: submissions outside a BeginFrame and
 * EndFrame pair are ignored, and EndFrame builds the queue, then hands it to the backend's
 * Execute. The null backend goes through the same path and only skips the drawing.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"

namespace engine {

void Renderer::SetTargetSize(int width, int height) {
    targetWidth = width < 1 ? 1 : width;
    targetHeight = height < 1 ? 1 : height;
}

void Renderer::BeginFrame(const FrameSettings& frame) {
    if (inFrame) Log::Warning("Render: BeginFrame called twice; the earlier pass is dropped");
    queue.Clear();
    settings = frame;
    overlay = nullptr;
    inFrame = true;
}

void Renderer::Submit(const DrawItem& item) {
    if (!inFrame) return;
    queue.Add(item);
}

void Renderer::SubmitBillboards(const Billboard* particles, size_t count,
                                std::shared_ptr<const Image> texture, BillboardBlend blend) {
    if (!inFrame) return;
    queue.AddBillboards(particles, count, std::move(texture), blend);
}

// Only the address is kept, and a later call in the same frame replaces the earlier list.
void Renderer::SubmitOverlay(const DrawList& list) {
    if (!inFrame) return;
    overlay = &list;
}

FrameStats Renderer::EndFrame() {
    FrameStats stats;
    if (!inFrame) return stats;
    inFrame = false;
    queue.Build(settings, options, stats);
    // Without an interface an empty list is still built, so the previous pass's overlay screen
    // size does not carry over.
    if (overlay)
        queue.BuildOverlay(*overlay, stats);
    else
        queue.BuildOverlay(DrawList{}, stats);
    Execute(queue, settings, stats);
    overlay = nullptr;
    frameNumber++;
    // Taken after Execute, which can add to the counters through its reference.
    lastStats = stats;
    return stats;
}

namespace {

// Does every step but the drawing: headless runs and tests get the same batching and counters.
class NullRenderer final : public Renderer {
public:
    const char* Name() const override { return "null"; }
    bool ReadPixels(Image&) override { return false; }

protected:
    void Execute(const RenderQueue&, const FrameSettings&, FrameStats&) override {}
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() {
    return std::make_unique<NullRenderer>();
}

}  // namespace engine

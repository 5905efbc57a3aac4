#pragma once
// The frame's work list, built on the CPU the same way for every backend: culled against the
// view, solid objects grouped by (mesh, material) into instanced batches (materials that differ
// only in colour count as one: the colour goes into the instance), transparent ones sorted
// back to front, blob shadows and particles gathered, interface quads cut into batches by texture
// and clip. Backends only replay it, so the null renderer reports the same draw calls as GLES.
//
// Internal to the render module; public so tests can look at the batching.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"

namespace engine {

// One object to draw. The mesh and material must outlive the frame.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.f};
    glm::vec4 color{1.f};  // multiplied into the material colour (per-instance tint)
    bool castShadow = false;
};

// A camera-facing particle.
struct Billboard {
    glm::vec3 position{0.f};
    float size = 1.f;  // width and height in world units
    glm::vec4 color{1.f};
    float rotation = 0.f;  // radians, about the view axis
};

enum class BillboardBlend { Alpha, Additive };

// Per-instance data as the GPU reads it: 4 model matrix columns and a colour (80 bytes).
// Shadows use the matrix to place a unit disc; particles keep (position, size) in column 0 and
// rotation in column 1.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
};

struct Batch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // its shading; the colour is in each instance
    uint32_t first = 0;                  // into RenderQueue::instances
    uint32_t count = 0;
};

struct BillboardBatch {
    std::shared_ptr<const Image> texture;  // null: a soft round dot
    BillboardBlend blend = BillboardBlend::Alpha;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct OverlayBatch {
    const DrawQuad* texturedBy = nullptr;  // the first quad; its texture (null: plain white)
    ClipRect clip;
    uint32_t first = 0;  // into RenderQueue::overlayQuads
    uint32_t count = 0;
};

class RenderQueue {
public:
    void Clear();
    void Add(const DrawItem& item) { items.push_back(item); }
    void AddBillboards(const Billboard* first, size_t count, std::shared_ptr<const Image> texture,
                       BillboardBlend blend);
    // Culls, groups and sorts what was added; fills the batches and the stats counters.
    void Build(const FrameSettings& settings, const RenderOptions& options, FrameStats& stats);
    // Cuts the interface's quads into batches of one texture and one clip rectangle.
    void BuildOverlay(const DrawList& list, FrameStats& stats);

    std::vector<InstanceData> instances;
    std::vector<Batch> opaque;
    std::vector<Batch> transparent;  // in drawing order (far to near)
    uint32_t shadowFirst = 0;
    uint32_t shadowCount = 0;
    std::vector<BillboardBatch> billboardBatches;
    std::vector<OverlayBatch> overlay;
    std::vector<const DrawQuad*> overlayQuads;  // the quads worth drawing, in order
    glm::vec2 overlayScreen{0.f};               // the draw list's screen size (0: the target's)
    glm::vec3 cameraPosition{0.f};
    glm::vec3 cameraRight{1.f, 0.f, 0.f};
    glm::vec3 cameraUp{0.f, 1.f, 0.f};

private:
    struct PendingBillboards {
        std::vector<Billboard> particles;
        std::shared_ptr<const Image> texture;
        BillboardBlend blend;
    };
    struct Visible {
        uint32_t item;
        float depth;
    };
    // Every list keeps its storage from frame to frame: a frame of steady play allocates nothing.
    std::vector<DrawItem> items;
    std::vector<PendingBillboards> pendingBillboards;  // the first pendingCount are this frame's
    size_t pendingCount = 0;
    std::vector<Visible> solid, seeThrough;
    std::vector<std::pair<float, const Billboard*>> order;  // one system's particles, far first
    std::vector<std::pair<const Material*, const Material*>> shadingOf;  // material -> batch's
    std::vector<const Material*> shadings;
};

}  // namespace engine

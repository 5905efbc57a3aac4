#pragma once
// What one frame is drawn with: camera matrices, the light, the blob shadows, and the counters
// a frame reports back.
#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

// One sun with a soft sky/ground ambient and a toy-like rim and highlight.
struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.55f};  // the way the light travels (normalised on use)
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    // Sun and sky together give a surface facing up about 1.1 times its own colour, so painted
    // colours (grass, sand, snow, bus bodies) keep their hue instead of washing out to white.
    float intensity = 0.66f;
    glm::vec3 ambientSky{0.53f, 0.56f, 0.63f};     // ambient from above
    glm::vec3 ambientGround{0.42f, 0.37f, 0.33f};  // warm bounce from below
    float shininess = 24.f;
};

// Soft dark discs on a ground plane under objects that cast shadows.
struct ShadowSettings {
    bool enabled = true;
    float groundY = 0.f;
    glm::vec3 color{0.08f, 0.09f, 0.14f};
    float opacity = 0.5f;  // at the ground; fades to nothing at maxHeight
    float maxHeight = 6.f;
    float spread = 1.6f;  // disc size against the object's footprint
    float lean = 0.3f;    // how far the disc slides away from the light (0 = straight under)
};

struct FrameSettings {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::ivec4 viewport{0, 0, 0,
                        0};  // x, y (bottom-left), width, height in pixels; 0 size = whole target
    bool clearColor = true;
    bool clearDepth = true;
    glm::vec4 background{0.19f, 0.30f, 0.47f, 1.f};
    // False for a whole frame of the interface alone (a splash hiding the scene): it gains
    // nothing from multisampling, so it is drawn straight into the window, and the multisampled
    // target is not made (nor cleared, nor resolved) until a frame needs it.
    bool multisample = true;
    DirectionalLight light;
    ShadowSettings shadows;
};

struct FrameStats {
    int drawCalls = 0;         // 3D draw calls (solid, shadows, transparent, particles)
    int overlayDrawCalls = 0;  // interface draw calls
    int items = 0;             // objects submitted
    int culled = 0;            // objects outside the view
    int instances = 0;         // objects drawn
    int shadows = 0;
    int billboards = 0;
    int overlayQuads = 0;
    int64_t triangles = 0;
    int textureUploads = 0;
    int meshUploads = 0;
};

struct RenderOptions {
    bool instancing = true;  // group equal (mesh, material) into one draw
    bool culling = true;
    // GLES 3.1: resolve the multisampled frame with the renderer's own pass (false: the driver's
    // blit, which makes the same picture).
    bool ownResolve = true;
    // Samples per pixel of the scene, at most the driver's; below 2 the scene is drawn
    // single-sampled (into a target of the renderer's own all the same, with its own depth).
    int samples = 4;
};

}  // namespace engine

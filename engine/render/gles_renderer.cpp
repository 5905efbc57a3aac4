// The GLES 3.0 backend: replays a built RenderQueue.
//
// Sections:
//   1. programs       - compiling and linking, uniform look-ups
//   2. GPU caches     - meshes by (id, version), textures by (image, version), evicted when unused
//   3. passes         - solid, blob shadows, transparent, particles, interface
//   4. the frame      - the multisampled target, its resolve, presenting and reading back
//
// Every pass draws into the renderer's own multisampled target, which is resolved and copied to
// the window at the end of each EndFrame. A window's own MSAA cannot be relied on: Mesa's
// offscreen pbuffer reports four samples and draws one, and GLES 3.0 cannot read back a
// multisampled window at all. When the target cannot be made, passes draw straight to the window.
//
// The resolve: on GLES 3.1 the target's colour is a multisampled texture, averaged by a pass of
// our own straight into the window, exactly as glBlitFramebuffer averages it; a frame read back
// is resolved again into a texture of its own. The driver's blit into a resolved texture, copied
// to the window, is the fallback (GLES 3.0): on a software GL that blit compiles a shader of its
// own on every start, which Mesa's shader cache does not keep, where ours is kept like any of our
// programs; and the window's copy is one full-screen pass and one frame of memory fewer.
//
// One dynamic buffer carries every instance of the frame; each batch points the instance
// attributes at its slice (GLES 3.0 has no base-instance draw).
#include <GLES3/gl31.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gles_shaders.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mip_chain.h"
#include "engine/render/program_cache.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// 1. programs

// A program is built the first time a pass needs it (a frame of the interface alone never builds
// the scene's), from a kept binary when there is one (program_cache.h).
struct Program {
    const char* name;
    const char* vertex;
    const char* fragment;
    GLuint id = 0;
    bool failed = false;  // did not build: its passes draw nothing, and it is not tried again
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        GLint loc = glGetUniformLocation(id, name);
        uniforms.emplace(name, loc);
        return loc;
    }
};

// ---------------------------------------------------------------------------------------------
// 2. GPU caches

struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    uint32_t version = 0;
    int64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
    int64_t lastUsed = 0;
    bool big = false;                   // see EVICT_BIG_AFTER_FRAMES
    std::shared_ptr<const Image> keep;  // holds the image while its texture is cached
};

constexpr int64_t EVICT_AFTER_FRAMES = 120;
// A picture the size of the screen (the loading splash) is let go soon after it goes: it is
// megabytes, and it comes back only behind another splash, where reading it again is not seen.
constexpr size_t BIG_TEXTURE_PIXELS = 256 * 1024;
constexpr int64_t EVICT_BIG_AFTER_FRAMES = 10;
constexpr int64_t EVICT_EVERY_FRAMES = 10;
constexpr GLuint INSTANCE_STRIDE = sizeof(InstanceData);

uint8_t ToByte(float v) {
    v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    return static_cast<uint8_t>(v * 255.f + 0.5f);
}

struct OverlayVertex {
    float position[2];
    float uv[2];
    float color[4];
};

class GlesRenderer final : public Renderer {
public:
    bool Init(const std::string& programFolder);
    ~GlesRenderer() override;
    const char* Name() const override { return "gles3"; }
    bool ReadPixels(Image& out) override;
    int Samples() const override { return samples; }

protected:
    void Execute(const RenderQueue& queue, const FrameSettings& settings,
                 FrameStats& stats) override;

private:
    GpuMesh& Upload(const Mesh& mesh, FrameStats& stats);
    GLuint Texture(const std::shared_ptr<const Image>& image, const Image* raw, FrameStats& stats);
    void PointInstances(uint32_t first);
    void DrawBatches(const std::vector<Batch>& batches, FrameStats& stats);
    void SetMaterial(const Material& material, FrameStats& stats);
    void DrawOverlay(const RenderQueue& queue, FrameStats& stats);
    void Evict();
    bool EnsureTarget();               // false: draw straight to the window
    bool MakeTarget(int sampleCount);  // with 0 samples: a single-sampled target
    // The samples the options ask for, at most the driver's; 0 for a single-sampled scene.
    int WantedSamples() {
        const int asked = std::min(Options().samples, maxSamples);
        return asked >= 2 ? asked : 0;
    }
    void FreeTarget();
    void Present();
    // The multisampled frame averaged by our own pass into a framebuffer (0: the window); false
    // when it cannot be (GLES 3.0, or turned off): the driver's blit does it then.
    bool ResolveByPass(GLuint into);
    void BlitResolve();  // the driver's resolve, into the single-sampled frame
    bool EnsureResolveTarget();

    // True when the program is built (now, if this is its first use).
    bool Ready(Program& p);
    // The program that brings a frame to the window: our resolve pass, or the copy after the
    // driver's blit.
    Program& PresentingProgram() {
        return multisampleTextures && Options().ownResolve ? resolve : present;
    }

    gles::ProgramCache programs;
    Program lit{"lit", gles::LIT_VERTEX, gles::LIT_FRAGMENT};
    Program shadow{"shadow", gles::SHADOW_VERTEX, gles::SHADOW_FRAGMENT};
    Program billboard{"billboard", gles::BILLBOARD_VERTEX, gles::BILLBOARD_FRAGMENT};
    Program overlay{"overlay", gles::OVERLAY_VERTEX, gles::OVERLAY_FRAGMENT};
    Program present{"present", gles::PRESENT_VERTEX, gles::PRESENT_FRAGMENT};
    struct Target {
        GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
        bool colorIsTexture = false;  // a multisampled texture our resolve pass reads (GLES 3.1)
        GLuint resolveFbo = 0, resolveTexture = 0;
        int width = 0, height = 0;
        int asked = 0;        // the samples asked for when it was made
        bool failed = false;  // could not be made at this size: draw to the window
    } target;
    bool multisampleTextures = false;  // GLES 3.1 or later, with as many samples as renderbuffers
    Program resolve{"resolve", gles::RESOLVE_VERTEX, gles::RESOLVE_FRAGMENT};
    GLuint presentVao = 0;
    int maxSamples = 0;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    GLuint whiteTexture = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    size_t overlayCapacity = 0;  // quads
    std::vector<OverlayVertex> overlayVertices;
    // Room for a picture being uploaded, kept for the next one (labels change while a screen
    // shows) but let go after a screen-sized picture, which would keep megabytes of it.
    std::vector<uint8_t> premultiplied;
    std::vector<uint8_t> mipOdd, mipEven;  // the levels being made
    std::set<GLenum> reportedErrors;
    Mesh discMesh, quadMesh;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<const Image*, GpuTexture> textures;
    int samples = 0;
    int64_t frame = 0;
    const Material* boundMaterial = nullptr;
};

bool GlesRenderer::Init(const std::string& programFolder) {
    programs.SetFolder(programFolder);
    glGenBuffers(1, &instanceBuffer);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);

    // The shadow disc spans -1..1 in x and z; particles use a unit quad facing the camera.
    discMesh = MeshBuilder::Plane(2.f, 2.f, 1);
    quadMesh.positions = {
        {-0.5f, -0.5f, 0.f}, {0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {-0.5f, 0.5f, 0.f}};
    quadMesh.indices = {0, 1, 2, 0, 2, 3};
    quadMesh.Sanitize();

    glGenVertexArrays(1, &presentVao);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = WantedSamples();
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major > 3 || (major == 3 && minor >= 1)) {
        GLint textureSamples = 0;
        glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &textureSamples);
        multisampleTextures = textureSamples >= samples;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The interface's program draws the very first frame (the splash, straight into the window):
    // built now, it also proves the driver compiles. The one that carries a multisampled frame to
    // the window is built with the target, when a frame first shows the scene.
    if (!Ready(overlay)) return false;
    Log::InfoF("Render: GLES ready ({}; {}; up to {}x MSAA, resolved by {})",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), maxSamples,
               multisampleTextures ? "our own pass" : "the driver's blit");
    return true;
}

bool GlesRenderer::Ready(Program& p) {
    if (p.id) return true;
    if (p.failed) return false;
    p.id = programs.Build(p.vertex, p.fragment, p.name);
    if (!p.id) {
        p.failed = true;
        return false;
    }
    glUseProgram(p.id);
    const GLint texture = p.U("uTexture");
    if (texture >= 0) glUniform1i(texture, 0);
    return true;
}

GlesRenderer::~GlesRenderer() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [img, t] : textures) glDeleteTextures(1, &t.id);
    for (Program* p : {&lit, &shadow, &billboard, &overlay, &present, &resolve})
        if (p->id) glDeleteProgram(p->id);
    FreeTarget();
    if (presentVao) glDeleteVertexArrays(1, &presentVao);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (overlayVao) glDeleteVertexArrays(1, &overlayVao);
    if (overlayVbo) glDeleteBuffers(1, &overlayVbo);
    if (overlayIbo) glDeleteBuffers(1, &overlayIbo);
}

GpuMesh& GlesRenderer::Upload(const Mesh& mesh, FrameStats& stats) {
    GpuMesh& g = meshes[mesh.id];
    g.lastUsed = frame;
    if (g.vao && g.version == mesh.version) return g;
    stats.meshUploads++;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const size_t n = mesh.positions.size();
    std::vector<PackedVertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = vertices[i];
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.f);
        const glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.f);
        v = {{p.x, p.y, p.z},
             {nrm.x, nrm.y, nrm.z},
             {uv.x, uv.y},
             {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex),
                          reinterpret_cast<void*>(32));
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Indices; a mesh without them draws its vertices in order. Out-of-range indices are dropped
    // so a damaged mesh cannot read past its buffer.
    const size_t count = mesh.IndexCount();
    g.indexType = n <= 65536 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    std::vector<uint32_t> idx32;
    idx32.reserve(count);
    for (size_t i = 0; i + 2 < count; i += 3) {
        uint32_t t[3];
        for (int k = 0; k < 3; ++k)
            t[k] = mesh.indices.empty() ? uint32_t(i + size_t(k)) : mesh.indices[i + size_t(k)];
        if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
        idx32.insert(idx32.end(), t, t + 3);
    }
    g.indexCount = GLsizei(idx32.size());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (g.indexType == GL_UNSIGNED_SHORT) {
        std::vector<uint16_t> idx16(idx32.begin(), idx32.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx16.size() * 2), idx16.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx32.size() * 4), idx32.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    g.version = mesh.version;
    return g;
}

GLuint GlesRenderer::Texture(const std::shared_ptr<const Image>& image, const Image* raw,
                             FrameStats& stats) {
    const Image* img = image ? image.get() : raw;
    if (!img || img->Empty()) return whiteTexture;
    // Uploaded already: the pixels are not looked at (they may have been let go).
    if (auto it = textures.find(img);
        it != textures.end() && it->second.id && it->second.version == img->version) {
        it->second.lastUsed = frame;
        return it->second.id;
    }
    // Pixels() decodes a sprite (or draws a label) the first time it is drawn.
    if (img->Pixels().size() < size_t(img->width) * size_t(img->height) * 4) return whiteTexture;
    GpuTexture& t = textures[img];
    t.lastUsed = frame;
    t.big = size_t(img->width) * size_t(img->height) >= BIG_TEXTURE_PIXELS;
    if (image) t.keep = image;
    stats.textureUploads++;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Stored premultiplied so filtering never bleeds the colour of clear texels into an edge;
    // the shaders divide it back out after sampling.
    const size_t count = size_t(img->width) * size_t(img->height);
    const uint8_t* pixels = img->pixels.data();
    bool clear = false;
    for (size_t i = 0; i < count && !clear; ++i) clear = pixels[i * 4 + 3] != 255;
    if (clear) {
        premultiplied.resize(count * 4);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t a = pixels[i * 4 + 3];
            for (size_t k = 0; k < 3; ++k)
                premultiplied[i * 4 + k] = uint8_t((uint32_t(pixels[i * 4 + k]) * a + 127) / 255);
            premultiplied[i * 4 + 3] = uint8_t(a);
        }
        pixels = premultiplied.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    // The smaller levels, made here rather than by glGenerateMipmap (see mip_chain.h).
    int w = img->width, h = img->height;
    const uint8_t* level = pixels;
    for (GLint l = 1; w > 1 || h > 1; ++l) {
        std::vector<uint8_t>& next = l % 2 ? mipOdd : mipEven;
        MakeMipLevel(level, w, h, next, w, h);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        level = next.data();
    }
    // The GPU has the picture now; a sprite or a label can make its pixels again if asked.
    img->ReleasePixels();
    if (t.big)
        for (std::vector<uint8_t>* room : {&premultiplied, &mipOdd, &mipEven})
            std::vector<uint8_t>().swap(*room);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = img->version;
    return t.id;
}

void GlesRenderer::Evict() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > EVICT_AFTER_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        const int64_t after = it->second.big ? EVICT_BIG_AFTER_FRAMES : EVICT_AFTER_FRAMES;
        if (frame - it->second.lastUsed > after) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 3. passes

void GlesRenderer::PointInstances(uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = size_t(first) * INSTANCE_STRIDE;
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, INSTANCE_STRIDE,
                              reinterpret_cast<void*>(base + k * 16));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, INSTANCE_STRIDE,
                          reinterpret_cast<void*>(base + 64));
}

void GlesRenderer::SetMaterial(const Material& m, FrameStats& stats) {
    if (boundMaterial == &m) return;
    boundMaterial = &m;
    glUniform3f(lit.U("uEmission"), m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(lit.U("uSpecular"), m.specular);
    glUniform1f(lit.U("uRim"), m.rim);
    glUniform1f(lit.U("uLit"), m.lit ? 1.f : 0.f);
    const float cut = m.cut == CutMode::Below ? 1.f : m.cut == CutMode::Above ? -1.f : 0.f;
    glUniform2f(lit.U("uCut"), cut, m.cutHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.texture ? Texture(m.texture, nullptr, stats) : whiteTexture);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void GlesRenderer::DrawBatches(const std::vector<Batch>& batches, FrameStats& stats) {
    for (const Batch& b : batches) {
        SetMaterial(*b.material, stats);
        GpuMesh& g = Upload(*b.mesh, stats);
        if (g.indexCount == 0) continue;
        glBindVertexArray(g.vao);
        PointInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, g.indexType, nullptr, GLsizei(b.count));
    }
}

void GlesRenderer::Execute(const RenderQueue& queue, const FrameSettings& settings,
                           FrameStats& stats) {
    frame++;
    boundMaterial = nullptr;
    const bool own = settings.multisample && EnsureTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, own ? target.msaaFbo : 0);
    glm::ivec4 vp = settings.viewport;
    if (vp.z <= 0 || vp.w <= 0) vp = {0, 0, targetWidth, targetHeight};
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield clear = 0;
    if (settings.clearColor) {
        glClearColor(settings.background.r, settings.background.g, settings.background.b,
                     settings.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (settings.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) {
        // A camera with its own rectangle clears only that rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        glClear(clear);
        glDisable(GL_SCISSOR_TEST);
    }

    // Instances of the whole frame in one upload; the buffer grows and is orphaned each frame.
    if (!queue.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t bytes = queue.instances.size() * INSTANCE_STRIDE;
        if (bytes > instanceCapacity) instanceCapacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), queue.instances.data());
    }

    const glm::mat4 viewProjection = settings.projection * settings.view;
    const DirectionalLight& light = settings.light;
    const glm::vec3 toLight = -glm::normalize(light.direction);
    const glm::vec3 lightColor = light.color * light.intensity;

    // Winding: the world is left-handed, so faces that point at the camera turn clockwise on
    // screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    // The lit program serves the solid and the see-through objects alike.
    const bool lighting = (!queue.opaque.empty() || !queue.transparent.empty()) && Ready(lit);
    if (lighting) {
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit.U("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3f(lit.U("uToLight"), toLight.x, toLight.y, toLight.z);
        glUniform3f(lit.U("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
        glUniform3f(lit.U("uSky"), light.ambientSky.r, light.ambientSky.g, light.ambientSky.b);
        glUniform3f(lit.U("uGround"), light.ambientGround.r, light.ambientGround.g,
                    light.ambientGround.b);
        glUniform3f(lit.U("uCamera"), queue.cameraPosition.x, queue.cameraPosition.y,
                    queue.cameraPosition.z);
        glUniform1f(lit.U("uShininess"), light.shininess);
        DrawBatches(queue.opaque, stats);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    if (queue.shadowCount > 0 && Ready(shadow)) {
        glUseProgram(shadow.id);
        glUniformMatrix4fv(shadow.U("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.f, -4.f);
        GpuMesh& g = Upload(discMesh, stats);
        glBindVertexArray(g.vao);
        PointInstances(queue.shadowFirst);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, g.indexType, nullptr,
                                GLsizei(queue.shadowCount));
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!queue.transparent.empty() && lighting) {
        glUseProgram(lit.id);
        boundMaterial = nullptr;
        DrawBatches(queue.transparent, stats);
    }

    if (!queue.billboardBatches.empty() && Ready(billboard)) {
        glUseProgram(billboard.id);
        glDisable(GL_CULL_FACE);
        glUniformMatrix4fv(billboard.U("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3f(billboard.U("uRight"), queue.cameraRight.x, queue.cameraRight.y,
                    queue.cameraRight.z);
        glUniform3f(billboard.U("uUp"), queue.cameraUp.x, queue.cameraUp.y, queue.cameraUp.z);
        GpuMesh& g = Upload(quadMesh, stats);
        glBindVertexArray(g.vao);
        for (const BillboardBatch& b : queue.billboardBatches) {
            if (b.blend == BillboardBlend::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Texture(b.texture, nullptr, stats));
            glUniform1f(billboard.U("uSoftDot"), b.texture ? 0.f : 1.f);
            PointInstances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, g.indexType, nullptr,
                                    GLsizei(b.count));
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);

    // The interface goes over the resolved scene, straight into the window: its edges are its
    // pictures' own, so it gains nothing from the samples, and its program then has one form
    // for every frame (the splash's included) instead of one per sample count.
    if (own) Present();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawOverlay(queue, stats);
    if (frame % EVICT_EVERY_FRAMES == 0) Evict();
    // One look per frame: a GL error means a bug here, so say it (once per kind) rather than
    // draw wrong frames in silence.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (reportedErrors.insert(error).second)
            Log::ErrorF("Render: GL error 0x{:04X} during frame {}", unsigned(error), frame);
    }
}

void GlesRenderer::DrawOverlay(const RenderQueue& queue, FrameStats& stats) {
    if (queue.overlay.empty() || !Ready(overlay)) return;
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay.id);

    // The interface lays out in its own screen size; that maps onto the whole drawable.
    const float listW = queue.overlayScreen.x > 0.f ? queue.overlayScreen.x : float(targetWidth);
    const float listH = queue.overlayScreen.y > 0.f ? queue.overlayScreen.y : float(targetHeight);
    const float toTargetX = float(targetWidth) / listW, toTargetY = float(targetHeight) / listH;
    const size_t quadCount = queue.overlayQuads.size();
    glUniform2f(overlay.U("uScreen"), listW, listH);

    overlayVertices.resize(quadCount * 4);
    for (size_t i = 0; i < quadCount; ++i) {
        const DrawQuad& q = *queue.overlayQuads[i];
        for (int k = 0; k < 4; ++k) {
            OverlayVertex& v = overlayVertices[i * 4 + size_t(k)];
            v = {{q.v[k].pos.x, q.v[k].pos.y},
                 {q.v[k].uv.x, q.v[k].uv.y},
                 {q.color.r, q.color.g, q.color.b, q.color.a}};
        }
    }
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayVertices.size() * sizeof(OverlayVertex)),
                 overlayVertices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(16));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    if (quadCount > overlayCapacity) {
        overlayCapacity = quadCount + quadCount / 2 + 64;
        std::vector<uint32_t> idx(overlayCapacity * 6);
        for (uint32_t i = 0; i < overlayCapacity; ++i) {
            const uint32_t b = i * 4;
            const uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(tri, tri + 6, idx.begin() + std::ptrdiff_t(i) * 6);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(),
                     GL_STATIC_DRAW);
    }
    for (const OverlayBatch& b : queue.overlay) {
        const ClipRect& c = b.clip;
        const bool clips = c.x0 > 0.f || c.y0 > 0.f || c.x1 < listW || c.y1 < listH;
        if (clips) {
            glEnable(GL_SCISSOR_TEST);
            const int x0 = int(std::max(c.x0, 0.f) * toTargetX + 0.5f);
            const int x1 = int(std::min(c.x1, listW) * toTargetX + 0.5f);
            const int y0 = int(std::max(c.y0, 0.f) * toTargetY + 0.5f);
            const int y1 = int(std::min(c.y1, listH) * toTargetY + 0.5f);
            glScissor(x0, targetHeight - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Texture(b.texturedBy->texture, nullptr, stats));
        glDrawElements(GL_TRIANGLES, GLsizei(b.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(b.first) * 6 * 4));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// ---------------------------------------------------------------------------------------------
// 4. the frame

bool GlesRenderer::EnsureTarget() {
    const int wanted = WantedSamples();
    if (target.width == targetWidth && target.height == targetHeight && target.asked == wanted &&
        (target.msaaFbo || target.failed))
        return target.msaaFbo != 0;
    FreeTarget();
    if (targetWidth <= 0 || targetHeight <= 0 || !Ready(PresentingProgram())) return false;
    // The window has no depth buffer of its own, so a driver that cannot multisample this size
    // still gets a single-sampled target of ours before the scene would go to the window.
    for (int tried : {wanted, 0}) {
        if (MakeTarget(tried)) {
            target.asked = wanted;
            return true;
        }
        Log::ErrorF("Render: no {}x{} target with {}x MSAA", targetWidth, targetHeight, tried);
        FreeTarget();
        if (tried == 0) break;
    }
    Log::Error("Render: drawing straight to the window");
    target.width = targetWidth;
    target.height = targetHeight;
    target.asked = wanted;
    target.failed = true;
    samples = 0;
    return false;
}

bool GlesRenderer::MakeTarget(int sampleCount) {
    target.width = targetWidth;
    target.height = targetHeight;
    samples = sampleCount;
    target.colorIsTexture = multisampleTextures && samples >= 2;
    if (target.colorIsTexture) {
        glGenTextures(1, &target.msaaColor);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, target.msaaColor);
        // Fixed sample locations: the depth beside it is a renderbuffer.
        glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, targetWidth,
                                  targetHeight, GL_TRUE);
        // A driver gives the nearest count it has at or above the one asked for (Mesa's
        // software driver has 4 only); the resolve averages as many as there are.
        glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &samples);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    } else {
        glGenRenderbuffers(1, &target.msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, target.msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, targetWidth,
                                         targetHeight);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    }
    glGenRenderbuffers(1, &target.msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, targetWidth,
                                     targetHeight);
    glGenFramebuffers(1, &target.msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.msaaFbo);
    if (target.colorIsTexture)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               target.msaaColor, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  target.msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              target.msaaDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The driver's blit needs a single-sampled frame to resolve into at once; our own pass
    // resolves straight into the window and makes one only when a frame is read back.
    return complete && (target.colorIsTexture || EnsureResolveTarget());
}

bool GlesRenderer::EnsureResolveTarget() {
    if (target.resolveFbo) return true;
    glGenTextures(1, &target.resolveTexture);
    glBindTexture(GL_TEXTURE_2D, target.resolveTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           target.resolveTexture, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        glDeleteFramebuffers(1, &target.resolveFbo);
        glDeleteTextures(1, &target.resolveTexture);
        target.resolveFbo = target.resolveTexture = 0;
    }
    return ok;
}

void GlesRenderer::FreeTarget() {
    glDeleteFramebuffers(1, &target.msaaFbo);
    glDeleteFramebuffers(1, &target.resolveFbo);
    if (target.colorIsTexture)
        glDeleteTextures(1, &target.msaaColor);
    else
        glDeleteRenderbuffers(1, &target.msaaColor);
    glDeleteRenderbuffers(1, &target.msaaDepth);
    glDeleteTextures(1, &target.resolveTexture);
    target = Target{};
}

void GlesRenderer::Present() {
    glDisable(GL_SCISSOR_TEST);
    // Our own resolve draws straight into the window (a triangle, which any window takes).
    if (ResolveByPass(0)) {
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
        return;
    }
    // Otherwise the driver's blit resolves the samples, and the picture is copied to the window
    // with a full-screen triangle (a blit into the window would fail on windows that are
    // multisampled or of another format).
    if (!EnsureResolveTarget() || !Ready(present)) return;
    BlitResolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glUseProgram(present.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.resolveTexture);
    glBindVertexArray(presentVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

void GlesRenderer::BlitResolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolveFbo);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool GlesRenderer::ResolveByPass(GLuint into) {
    if (!target.colorIsTexture || !Options().ownResolve || !Ready(resolve)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(resolve.id);
    glUniform1i(resolve.U("uFrame"), 0);
    glUniform1i(resolve.U("uSamples"), samples);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, target.msaaColor);
    glBindVertexArray(presentVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    return true;
}

bool GlesRenderer::ReadPixels(Image& out) {
    out.width = targetWidth;
    out.height = targetHeight;
    out.pixels.assign(size_t(targetWidth) * size_t(targetHeight) * 4, 0);
    // Every frame ends in the window (the scene resolved into it, the interface over it), which
    // is single-sampled and read as it is.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, targetWidth, targetHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("Render: reading the frame back failed");
        return false;
    }
    // GL reads bottom row first; images keep the top row first.
    const size_t row = size_t(targetWidth) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < targetHeight / 2; ++y) {
        uint8_t* a = out.pixels.data() + size_t(y) * row;
        uint8_t* b = out.pixels.data() + size_t(targetHeight - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    if (out.id == 0) out.id = Image::NextId();
    out.version++;
    return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlesRenderer(const std::string& programFolder) {
    auto r = std::make_unique<GlesRenderer>();
    if (!r->Init(programFolder)) return nullptr;
    return r;
}

}  // namespace engine

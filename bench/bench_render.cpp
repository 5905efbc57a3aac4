// One frame of the biggest lot: 150 buses (three lengths, twelve colour materials, a roof arrow
// each, blob shadows) and 300 waiting passengers (body and head, shadows) at 1080x1920, built
// and submitted with instancing and with one draw per object.
//   build/<dir>/bench/bench_render
// BM_BuildFrame: CPU of Submit + EndFrame through the null renderer (culling, batching, sorting,
//   shadows): the part of a frame that is ours on every backend.
// BM_GlesFrame: the same through the GLES renderer into an offscreen window, time to issue the
//   frame (the GPU's work is waited for outside the timing), at full size and at a tenth of it
//   ("shrink"). On Mesa's llvmpipe the "GPU" is the CPU and the resolve at the end of the frame
//   waits for its rasterising, so there the small target is the closer look at the issuing cost.
// Counters: "draw_calls" (3D), "objects", "triangles", "frame_share" = time per frame / 16.7 ms.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/window.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int WIDTH = 1080, HEIGHT = 1920;

struct BigLot {
    std::deque<engine::Mesh> meshes;
    std::deque<engine::Material> materials;
    std::vector<engine::DrawItem> items;
    engine::FrameSettings frame;

    BigLot() {
        using engine::MeshBuilder;
        const engine::Mesh* busSizes[3] = {
            &meshes.emplace_back(MeshBuilder::RoundedBox({1.9f, 0.9f, 1.1f}, 0.15f)),
            &meshes.emplace_back(MeshBuilder::RoundedBox({2.6f, 0.9f, 1.1f}, 0.15f)),
            &meshes.emplace_back(MeshBuilder::RoundedBox({3.4f, 0.9f, 1.1f}, 0.15f))};
        const engine::Mesh& arrow = meshes.emplace_back(MeshBuilder::Extrude({{-0.45f, 0.f},
                                                                              {0.f, -0.32f},
                                                                              {0.f, -0.13f},
                                                                              {0.4f, -0.13f},
                                                                              {0.4f, 0.13f},
                                                                              {0.f, 0.13f},
                                                                              {0.f, 0.32f}},
                                                                             0.03f));
        const engine::Mesh& torso = meshes.emplace_back(MeshBuilder::Capsule(0.17f, 0.55f));
        const engine::Mesh& head = meshes.emplace_back(MeshBuilder::Sphere(0.15f));
        const engine::Mesh& ground = meshes.emplace_back(MeshBuilder::Plane(60.f, 60.f));
        // Like the game's "Material/Bus+Man/NN": one material per colour, alike but for the colour.
        std::vector<const engine::Material*> paints;
        for (int i = 0; i < 12; ++i) {
            engine::Material& m = materials.emplace_back();
            m.color = {float(i) / 11.f, 0.5f, 1.f - float(i) / 11.f, 1.f};
            m.specular = 0.3f;
            m.rim = 0.3f;
            paints.push_back(&m);
        }
        engine::Material& sign = materials.emplace_back();
        sign.lit = false;
        engine::Material& skin = materials.emplace_back();
        skin.color = {0.98f, 0.82f, 0.68f, 1.f};
        engine::Material& asphalt = materials.emplace_back();
        asphalt.color = {0.27f, 0.28f, 0.31f, 1.f};

        auto add = [&](const engine::Mesh& mesh, const engine::Material& material,
                       const glm::mat4& model, bool shadow) {
            engine::DrawItem d;
            d.mesh = &mesh;
            d.material = &material;
            d.model = model;
            d.castShadow = shadow;
            items.push_back(d);
        };
        add(ground, asphalt, glm::mat4(1.f), false);
        for (int i = 0; i < 150; ++i) {
            const float x = float(i % 10) * 3.6f - 16.2f, z = float(i / 10) * 2.f - 14.f;
            const glm::mat4 place =
                glm::translate(glm::mat4(1.f), {x, 0.6f, z}) *
                glm::rotate(glm::mat4(1.f), glm::radians(float(i % 4) * 90.f), {0.f, 1.f, 0.f});
            add(*busSizes[i % 3], *paints[size_t(i % 12)], place, true);
            add(arrow, sign, place * glm::translate(glm::mat4(1.f), {0.f, 0.46f, 0.f}), false);
        }
        for (int i = 0; i < 300; ++i) {
            const float x = float(i % 50) * 0.6f - 15.f, z = 17.f + float(i / 50) * 0.6f;
            add(torso, *paints[size_t(i % 12)], glm::translate(glm::mat4(1.f), {x, 0.29f, z}),
                true);
            add(head, skin, glm::translate(glm::mat4(1.f), {x, 0.7f, z}), false);
        }
        const glm::vec3 target(0.f, 0.f, 2.f), eye = target + glm::vec3(0.f, 0.866f, -0.5f) * 62.f;
        frame.view = glm::lookAtLH(eye, target, glm::vec3(0.f, 1.f, 0.f));
        frame.projection =
            glm::perspectiveLH_NO(glm::radians(50.f), float(WIDTH) / float(HEIGHT), 0.5f, 200.f);
    }

    void Submit(engine::Renderer& r) const {
        r.BeginFrame(frame);
        for (const engine::DrawItem& d : items) r.Submit(d);
    }
};

const BigLot& Lot() {
    static BigLot lot;
    return lot;
}

void Report(benchmark::State& state, const engine::FrameStats& stats, double seconds,
            int64_t frames) {
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["objects"] = stats.instances;
    state.counters["culled"] = stats.culled;
    state.counters["triangles"] = double(stats.triangles);
    if (frames > 0) state.counters["frame_share"] = seconds / double(frames) / FRAME_SECONDS;
}

void BM_BuildFrame(benchmark::State& state) {
    auto renderer = engine::CreateNullRenderer();
    renderer->SetTargetSize(WIDTH, HEIGHT);
    renderer->Options().instancing = state.range(0) != 0;
    engine::FrameStats stats;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Lot().Submit(*renderer);
        stats = renderer->EndFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, stats, seconds, state.iterations());
}
BENCHMARK(BM_BuildFrame)->ArgName("instanced")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

struct GlTarget {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    GlTarget() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings settings;
        settings.width = WIDTH;
        settings.height = HEIGHT;
        settings.hidden = true;
        settings.vsync = false;
        window = engine::Window::Open(settings);
        if (window) renderer = engine::CreateGlesRenderer();
        if (renderer) renderer->SetTargetSize(WIDTH, HEIGHT);
    }
    ~GlTarget() { renderer.reset(); }
};

void BM_GlesFrame(benchmark::State& state) {
    static GlTarget gl;
    if (!gl.renderer) {
        state.SkipWithError("no GLES 3.0 context");
        return;
    }
    gl.renderer->Options().instancing = state.range(0) != 0;
    // Full size, and a tenth of it: on a software rasteriser the difference is the pixel work.
    gl.renderer->SetTargetSize(WIDTH / int(state.range(1)), HEIGHT / int(state.range(1)));
    engine::FrameStats stats;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Lot().Submit(*gl.renderer);
        stats = gl.renderer->EndFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, stats, seconds, state.iterations());
}
BENCHMARK(BM_GlesFrame)
    ->ArgNames({"instanced", "shrink"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 10})
    ->Args({0, 10})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

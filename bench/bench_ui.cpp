// A label whose text changes every frame (a coin counter rolling, a countdown): the change costs
// one re-shaping and one re-rasterisation, measured through the interface's draw-list pass.
//   build/<dir>/bench/bench_ui
// Counters: "budget_share" = time of one label change / the 1 ms budget,
// "frame_share" = the same against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double BUDGET_SECONDS = 0.001;

struct Label {
    engine::Text* text = nullptr;
};

// One canvas at 1080x1920 with a coin counter and a line of help text beside it (what a window
// carries), so the pass also walks labels that did not change.
Label BuildLabel(const char* language, float fontSize) {
    engine::Scene::Get().Clear();
    engine::UiSystem::Get().Reset();
    engine::UiSystem::Get().SetScreenSize(1080, 1920);
    engine::TextRenderer::Get().SetLanguageHint(language);
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::GameObject* counter = engine::GameObject::Create("Counter", &root->transform());
    counter->AddComponent<engine::RectTransform>()->SetAnchored({0.5f, 0.9f}, {600.f, 140.f});
    Label label{counter->AddComponent<engine::Text>()};
    label.text->fontSize = fontSize;
    label.text->effect = engine::TextEffect::Outline;
    engine::GameObject* help = engine::GameObject::Create("Help", &root->transform());
    help->AddComponent<engine::RectTransform>()->SetAnchored({0.5f, 0.5f}, {900.f, 300.f});
    help->AddComponent<engine::Text>()->SetText(
        "Cars can only travel in the direction of the arrow.");
    return label;
}

void RunLabelChanges(benchmark::State& state, const char* language, const char* prefix,
                     float fontSize) {
    Label label = BuildLabel(language, fontSize);
    engine::DrawList list;
    int value = 1000;
    label.text->SetText(prefix + std::to_string(value));
    engine::UiSystem::Get().BuildDrawList(list);  // fonts open, the help text renders once
    for (auto _ : state) {
        label.text->SetText(prefix + std::to_string(++value));
        engine::UiSystem::Get().BuildDrawList(list);
        // The label's pixels are drawn when the renderer first reads them to upload the picture.
        benchmark::DoNotOptimize(label.text->Rendered()->Pixels().data());
        benchmark::DoNotOptimize(list.quads.data());
    }
    if (label.text->RenderCount() < int(state.iterations()))
        state.SkipWithError("the label did not re-render");
    state.counters["budget_share"] =
        benchmark::Counter(double(state.iterations()) * BUDGET_SECONDS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) * FRAME_SECONDS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Scene::Get().Clear();
    engine::UiSystem::Get().Reset();
}

void BM_LabelChangeLatin(benchmark::State& state) {
    RunLabelChanges(state, "en", "Coins ", 64.f);
}
void BM_LabelChangeThai(benchmark::State& state) {
    RunLabelChanges(state, "th", "เหรียญ ", 64.f);
}
void BM_LabelChangeCjk(benchmark::State& state) {
    RunLabelChanges(state, "zh-CN", "金币 ", 64.f);
}

}  // namespace

BENCHMARK(BM_LabelChangeLatin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelChangeThai)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelChangeCjk)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

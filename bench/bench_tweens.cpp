// 2,000 running tweens advanced in one frame: moves, local moves, scales, turns and walks along
// paths with look-ahead, a quarter of them inside sequences.
//   build/<dir>/bench/bench_tweens
// Counters: "budget_share" = time of one frame's update / the 0.5 ms budget for tweens,
// "frame_share" = the same against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double BUDGET_SECONDS = 0.0005;
constexpr float LONG = 1e6f;  // the tweens never finish while we measure

void StartTweens(int count) {
    engine::TweenManager::Get().Clear();
    engine::Scene::Get().Clear();
    engine::GameObject* root = engine::GameObject::Create("Root");
    for (int i = 0; i < count; ++i) {
        auto* o = engine::GameObject::Create("Node", &root->transform());
        engine::Transform& t = o->transform();
        switch (i % 8) {
            case 0:
                engine::Tweens::Move(t, {5, 0, 5}, LONG)->SetEase(engine::Ease::Linear);
                break;
            case 1:
                engine::Tweens::LocalMove(t, {1, 2, 3}, LONG);
                break;
            case 2:
                engine::Tweens::Scale(t, 1.2f, LONG)->SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 3:
                engine::Tweens::Rotate(t, {0, 180, 0}, LONG);
                break;
            case 4:
                engine::Tweens::Path(t, {{0, 0, 3}, {2, 0, 3}, {2, 0, 6}}, LONG, {0.01f, true})
                    ->SetEase(engine::Ease::Linear);
                break;
            case 5:
                engine::Tweens::LocalMoveX(t, 3.f, LONG)->SetEase(engine::Ease::InOutSine);
                break;
            default: {
                auto seq = engine::Tweens::CreateSequence();
                seq->Append(engine::Tweens::Scale(t, 1.1f, LONG));
                seq->Join(engine::Tweens::LocalMoveY(t, 1.f, LONG));
                break;
            }
        }
    }
    engine::TweenManager::Get().Update(0.f, 0.f);  // take them in
}

void BM_AdvanceTweensOneFrame(benchmark::State& state) {
    StartTweens(static_cast<int>(state.range(0)));
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine::TweenManager::Get().Update(1.f / 60.f, 1.f / 60.f);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::Get().ActiveCount());
    state.counters["budget_share"] = perFrame / BUDGET_SECONDS;
    state.counters["frame_share"] = perFrame / FRAME_SECONDS;
    engine::TweenManager::Get().Clear();
    engine::Scene::Get().Clear();
}
BENCHMARK(BM_AdvanceTweensOneFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The passenger queue's share of a frame of busy play, headless: the game's room, 25 drawn
// passengers who walk all the time (each streams from the spawn point into its slot and back
// again, with the walk cycle playing) and six emoji bubbles up at any moment.
//   build/<dir>/bench/bench_people_queue
// Counters: "frame_share" = CPU time of one frame / 16.7 ms; "allocs_per_frame" = heap
// allocations per frame on average; "quiet_alloc_frames" = frames that allocated although no walk
// started or ended and no bubble was shown in them (steady play must allocate nothing: this
// should be 0); "tween_allocs", "anim_allocs", "routine_allocs", "scene_allocs" = allocations per
// frame of each part of the frame.
// Figures (Release, one core of the shared build machine), before the animator, routines and
// tweens reused their storage -> after: allocs_per_frame 8.26 -> 0 (anim 4.93 -> 0, routines
// 1 -> 0, tweens 2.33 -> 0), quiet_alloc_frames 8957 -> 0; frame_share about 0.001 either way.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"
#include "engine/tween/tween.h"
#include "game/base/co_delegator.h"
#include "game/flow/game_host.h"
#include "game/level/model/room_info.h"
#include "game/level/scene/emoji_view.h"
#include "game/level/scene/people_view.h"
#include "game/level/scene/room_view.h"

namespace {

using namespace kerbside;

constexpr float STEP = 1.f / 60.f;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int QUEUE = 60;
constexpr size_t BUBBLES = 6;

struct Queue {
    std::unique_ptr<RoomInfo> model;
    std::unique_ptr<RoomView> room;
    std::vector<PeopleView*> walkers;
};

// The game started headless with no interface, and a room of its own built by hand in it with a
// queue of walkers. Neither is torn down at exit: the engine's registries may be gone by then.
Queue& BuildQueue() {
    static Queue* built = nullptr;
    if (built) return *built;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    HostOptions options;
    options.inMemoryStore = true;
    options.resourceRoots = {KERBSIDE_SOURCE_RESOURCES};
    options.fixedDt = STEP;
    options.seed = 5;
    options.interface = false;
    GameHost* host = new GameHost(std::move(options));
    host->Boot();
    host->RunStartUp();
    built = new Queue();
    Queue& q = *built;
    auto roomTemplate = engine::Resources::LoadTemplate("Prefab/Room/Room_1");
    engine::GameObject* roomGO = roomTemplate->Instantiate(nullptr);
    q.model = std::make_unique<RoomInfo>(2);
    for (int i = 1; i <= QUEUE; ++i) {
        q.model->PeopleDic[i] =
            std::make_unique<PeopleInfo>(i, q.model.get(), static_cast<ColorEnum>(1 + i % 11));
        q.model->PeopleList.push_back(q.model->PeopleDic[i].get());
    }
    q.room = std::make_unique<RoomView>(roomGO, 1);
    q.room->RoomInfo = q.model.get();
    q.room->InitPeople();
    for (auto& [info, view] : q.room->peopleViewDic) q.walkers.push_back(view);
    return q;
}

// Sends every figure that stands still on its next walk: into its slot, or back to the spawn.
bool SendIdleWalkers(Queue& q) {
    bool started = false;
    const glm::vec3 spawn = q.room->peoplePointList[0]->Position();
    for (PeopleView* p : q.walkers) {
        if (p->IsMoving) continue;
        started = true;
        if (glm::distance(p->Trans->Position(), spawn) < 1e-3f)
            p->DOPath(q.room->PeoplePathCreate(p->Index, p), 0.f, nullptr);
        else
            p->DOPath({p->Trans->Position(), spawn}, 0.f, nullptr);
    }
    return started;
}

bool KeepBubblesUp(Queue& q) {
    size_t shown = 0;
    for (auto& e : q.room->emojiList) shown += e->State == ItemState::InUse ? 1 : 0;
    bool started = false;
    for (size_t i = shown; i < BUBBLES; ++i) {
        const glm::vec3 p = q.walkers[(i * 4) % q.walkers.size()]->Trans->Position();
        q.room->ShowEmoji(static_cast<EmojiType>(i % 4), {p.x, 2.5f, p.z});
        started = true;
    }
    return started;
}

// Heap allocations of each part of the frame, summed over the measured frames: tweens,
// animation and particles, routines (the bubbles' timers), the scene's update and sweep.
long long g_partAllocs[4] = {0, 0, 0, 0};

void Frame() {
    engine::Clock().Advance(STEP);
    long long a = g_allocs.load(std::memory_order_relaxed);
    engine::TweenManager::Get().Update(STEP, STEP);
    long long b = g_allocs.load(std::memory_order_relaxed);
    engine::UpdateAnimation(STEP, STEP);
    long long c = g_allocs.load(std::memory_order_relaxed);
    CoDelegator::TickAll(engine::Clock());
    long long d = g_allocs.load(std::memory_order_relaxed);
    engine::Scene::Get().Update();
    engine::Scene::Get().EndFrame();
    long long e = g_allocs.load(std::memory_order_relaxed);
    g_partAllocs[0] += b - a;
    g_partAllocs[1] += c - b;
    g_partAllocs[2] += d - c;
    g_partAllocs[3] += e - d;
}

void BM_QueueFrame(benchmark::State& state) {
    Queue& q = BuildQueue();
    // Warm up: every figure has walked both ways and every bubble has been shown.
    for (int f = 0; f < 900; ++f) {
        Frame();
        SendIdleWalkers(q);
        KeepBubblesUp(q);
    }
    long long frames = 0, allocs = 0, quietAllocFrames = 0;
    double seconds = 0.0;
    bool lastDecision = false;
    for (long long& p : g_partAllocs) p = 0;
    std::vector<char> moving(q.walkers.size());
    for (auto _ : state) {
        for (size_t i = 0; i < q.walkers.size(); ++i) moving[i] = q.walkers[i]->IsMoving;
        const long long a0 = g_allocs.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const long long a1 = g_allocs.load(std::memory_order_relaxed);
        state.PauseTiming();
        // A frame right after walks or bubbles started may still settle their first step, and a
        // frame in which a walk ended switches that figure's animation back to standing.
        bool ended = false;
        for (size_t i = 0; i < q.walkers.size(); ++i)
            ended = ended || moving[i] != q.walkers[i]->IsMoving;
        if (a1 != a0 && !lastDecision && !ended) ++quietAllocFrames;
        allocs += a1 - a0;
        ++frames;
        const bool walks = SendIdleWalkers(q);
        const bool bubbles = KeepBubblesUp(q);
        lastDecision = walks || bubbles;
        state.ResumeTiming();
    }
    const double n = frames ? double(frames) : 1.0;
    state.counters["allocs_per_frame"] = double(allocs) / n;
    state.counters["quiet_alloc_frames"] = double(quietAllocFrames);
    state.counters["frame_share"] = seconds / n / FRAME_SECONDS;
    state.counters["tween_allocs"] = double(g_partAllocs[0]) / n;
    state.counters["anim_allocs"] = double(g_partAllocs[1]) / n;
    state.counters["routine_allocs"] = double(g_partAllocs[2]) / n;
    state.counters["scene_allocs"] = double(g_partAllocs[3]) / n;
}
BENCHMARK(BM_QueueFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

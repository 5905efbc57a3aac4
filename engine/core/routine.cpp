#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/block_pool.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"

namespace engine {
namespace {

void DestroyChain(Routine::Handle h) {
    while (h) {
        Routine::Handle child = h.promise().child;
        h.destroy();
        h = child;
    }
}

Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

void SetWait(Routine::Handle h, RoutineWait::Kind kind, double seconds) {
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    w.remaining = seconds;
    w.sinceFrame = Clock().FrameCount();
    w.until = nullptr;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return AllocateBlock(size);
}
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    FreeBlock(frame, size);
}

void Routine::promise_type::unhandled_exception() {
    // The game uses no exceptions for control flow; one escaping a routine is a bug.
    Log::Error("Routine: an exception escaped a routine; it is stopped");
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) DestroyChain(handle);
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) DestroyChain(handle);
}

bool Routine::await_suspend(Handle parent) {
    Handle child = Release();
    parent.promise().child = child;
    child.promise().parent = parent;
    parent.promise().wait = {};
    // The child runs at once up to its first wait, as Start does; one that ends at once lets the
    // parent go straight on.
    child.resume();
    if (!child.done()) return true;
    parent.promise().child = {};
    child.destroy();
    return false;
}

void WaitFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::Frame, 0);
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::Scaled, seconds);
}
void WaitUnscaled::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::Unscaled, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::Until, 0);
    h.promise().wait.until = condition;
}

RoutineHost::~RoutineHost() {
    StopAll();
}

RoutineHandle RoutineHost::Start(Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    uint64_t id = nextId++;
    running.push_back({id, std::move(name), routine.Release()});
    Run(id, true, nullptr);  // up to the first wait
    return {id};
}

void RoutineHost::Run(uint64_t id, bool firstRun, const FrameClock* clock) {
    auto find = [&] {
        return std::find_if(running.begin(), running.end(),
                            [id](const Entry& e) { return e.id == id; });
    };
    auto it = find();
    if (it == running.end()) return;
    Routine::Handle root = it->root;
    Routine::Handle outer = resuming;
    resuming = root;
    bool alive = firstRun ? Resume(root) : Step(root, *clock);
    resuming = outer;
    // Whatever the routine waits for now began in this tick (or before the next one).
    if (firstRun && alive) Innermost(root).promise().wait.sinceTick = ticks;
    it = find();  // the vector may have changed while the routine ran
    if (it == running.end()) return;
    if (!alive || it->stopped) {
        running.erase(it);
        DestroyChain(root);
    }
}

// Resumes the innermost routine and unwinds finished children into their parents.
bool RoutineHost::Resume(Routine::Handle root) {
    Routine::Handle h = Innermost(root);
    h.resume();
    while (h.done()) {
        Routine::Handle parent = h.promise().parent;
        if (!parent) return false;  // the root finished
        parent.promise().child = {};
        h.destroy();
        h = parent;
        h.resume();
        // A parent that awaited a new child is now suspended on it; follow it.
        if (!h.done() && h.promise().child) return true;
    }
    return true;
}

bool RoutineHost::Step(Routine::Handle root, const FrameClock& clock) {
    Routine::Handle h = Innermost(root);
    RoutineWait& w = h.promise().wait;
    // Began this frame: a later frame resumes it.
    const bool fresh =
        &clock == &Clock() ? w.sinceFrame >= clock.FrameCount() : w.sinceTick >= ticks;
    if (fresh) return true;
    bool ready = false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            ready = true;
            break;
        case RoutineWait::Kind::Scaled:
            w.remaining -= clock.DeltaTime();
            ready = w.remaining <= 0.0 && clock.TimeScale() > 0.f;
            break;
        case RoutineWait::Kind::Unscaled:
            w.remaining -= clock.UnscaledDeltaTime();
            ready = w.remaining <= 0.0;
            break;
        case RoutineWait::Kind::Until:
            ready = !w.until || w.until();
            break;
    }
    if (!ready) return true;
    const bool alive = Resume(root);
    if (alive) Innermost(root).promise().wait.sinceTick = ticks;
    return alive;
}

void RoutineHost::Tick(const FrameClock& clock) {
    if (ticking) return;
    ticking = true;
    ++ticks;
    // Routines started during this tick wait for a later frame: walk a snapshot of ids. The
    // snapshot's buffer is kept (a tick never runs inside another), so a tick allocates nothing.
    tickIds.clear();
    for (const Entry& e : running) tickIds.push_back(e.id);
    for (size_t i = 0; i < tickIds.size(); ++i) Run(tickIds[i], false, &clock);
    ticking = false;
}

void RoutineHost::Stop(RoutineHandle handle) {
    auto it = std::find_if(running.begin(), running.end(),
                           [&](const Entry& e) { return e.id == handle.id; });
    if (it == running.end()) return;
    if (it->root == resuming) {  // a routine stopping itself: destroy it once it suspends
        it->stopped = true;
        return;
    }
    Routine::Handle root = it->root;
    running.erase(it);
    DestroyChain(root);
}

void RoutineHost::Stop(std::string_view name) {
    if (name.empty()) return;
    std::vector<uint64_t> ids;
    for (const Entry& e : running)
        if (e.name == name) ids.push_back(e.id);
    for (uint64_t id : ids) Stop(RoutineHandle{id});
}

void RoutineHost::StopAll() {
    std::vector<uint64_t> ids;
    for (const Entry& e : running) ids.push_back(e.id);
    for (uint64_t id : ids) Stop(RoutineHandle{id});
}

bool RoutineHost::IsRunning(RoutineHandle handle) const {
    return std::any_of(running.begin(), running.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

Routine DelayRoutine(float seconds, std::function<void()> action) {
    co_await WaitSeconds{seconds};
    if (action) action();
}

}  // namespace engine

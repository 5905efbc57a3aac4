#pragma once
// Routines: work that resumes on later frames, written as C++20 coroutines.
//
//   engine::Routine Blink(Light* l) {
//       for (int i = 0; i < 3; ++i) { l->on = !l->on; co_await engine::WaitSeconds{0.5f}; }
//   }
//   RoutineHandle h = host.Start(Blink(light), "blink");
//
// Rules every routine can rely on:
// - Start runs the routine at once up to its first co_await (as a frame-driven engine does).
// - A wait always resumes on a later frame, never on the frame it began.
// - WaitSeconds counts scaled game time: while the time scale is 0 it never ends.
//   WaitUnscaled counts real time and runs on while the game is paused.
// - co_await of another Routine runs it as a child; the parent resumes when the child ends.
// - Stopping a routine destroys its frame (and its children's) at once; it never resumes.
//   Parameters are copied into the frame, so pass values or pointers that outlive the routine.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameClock;

struct RoutineWait {
    enum class Kind { None, Frame, Scaled, Unscaled, Until } kind = Kind::None;
    double remaining = 0.0;
    int64_t sinceFrame = 0;  // the game clock's frame when the wait began
    uint64_t sinceTick = 0;  // the host's tick when the wait began (hosts on their own clock)
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block pool: starting a routine at an event (a bubble's timer, a
        // delayed call) costs no heap allocation once play has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine from another routine runs it as a child.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle;
};

// Awaitables. Each records what the current routine waits for; the host checks every frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUnscaled {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class RoutineHost {
public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    ~RoutineHost();

    RoutineHandle Start(Routine routine, std::string name = {});
    // Stops by handle or by name (every routine of that name). Unknown ones: nothing happens.
    void Stop(RoutineHandle handle);
    void Stop(std::string_view name);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return running.size(); }

    // Called once per frame after the clock advanced: resumes every routine whose wait is over.
    // A host ticked by a clock of its own (not the game's frame clock) counts its ticks as the
    // frames: a wait begun before a tick may end in it, one begun during a tick waits for the next.
    void Tick(const FrameClock& clock);

private:
    struct Entry {
        uint64_t id;
        std::string name;
        Routine::Handle root;
        bool stopped = false;  // stopped while it was running; destroyed when it suspends
    };
    // Resumes a root and then removes it when it finished or was stopped meanwhile.
    void Run(uint64_t id, bool firstRun, const FrameClock* clock);
    // Resumes the innermost routine of the chain; returns false when the root has finished.
    bool Step(Routine::Handle root, const FrameClock& clock);
    static bool Resume(Routine::Handle root);

    std::vector<Entry> running;
    std::vector<uint64_t> tickIds;
    uint64_t nextId = 1;
    uint64_t ticks = 0;  // Tick calls so far
    bool ticking = false;
    Routine::Handle resuming;
};

// Runs `action` after `seconds` of scaled time, on a later frame. A convenience over Start.
Routine DelayRoutine(float seconds, std::function<void()> action);

}  // namespace engine

#pragma once
// Tweens: values that move over time, advanced once per frame by the TweenManager.
//
// How a tween runs (the rules the game's chains of moves depend on):
// - A tween is created running; the manager first advances it on the next Update, by the frame's
//   scaled time, or by real time when SetUnscaled(true) (interface animations play on while the
//   game is paused at time scale 0).
// - Its start value is read when it starts, i.e. after its delay, not when it is created; a tween
//   appended to a sequence reads it when the sequence reaches it. So "move there, then back"
//   written as two appended moves of one node starts the second from where the first ended.
// - Loops: SetLoops(n) plays n cycles in all (-1: forever). Restart jumps back to the start value
//   each cycle; Yoyo plays every second cycle backwards. The delay comes once, before the first.
// - Callbacks: OnStart once when it first starts, OnStepComplete after each cycle, OnComplete
//   after the last, OnKill whenever it ends (completed or killed). Callbacks run only while time
//   moves forwards.
// - Kill(false) stops it where it is, without OnComplete; Kill(true) first jumps to the end
//   (for an endless loop: the end of the current cycle) and calls OnComplete.
// - A tween whose target object was destroyed stops quietly at its next update: no callback runs,
//   since it would act on an object that is gone.
// - A tween inside a sequence is driven by the sequence; control the sequence instead.
// Handles are shared pointers: a finished or killed tween stays a valid, inactive object, so
// holding one and killing it later is always safe.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/scene/game_object.h"
#include "engine/tween/ease.h"

namespace engine {

class FrameClock;
class Sequence;
class TweenManager;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease value);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool unscaled = true);
    // Ties the tween's life to an object: KillTarget finds it, and it stops when the object dies.
    Tween& SetTarget(ObjectRef target);
    Tween& SetName(std::string name);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { paused = true; }
    void Play() { paused = false; }

    // Running or waiting to run (not killed, not finished).
    bool IsActive() const { return !killed; }
    bool IsPlaying() const { return !killed && !paused; }
    bool IsComplete() const { return completed; }
    bool IsNested() const { return parent != nullptr; }
    // Time since creation on the tween's own clock, delay included.
    double Elapsed() const { return position; }
    float Delay() const { return delay; }
    // One cycle, without the delay.
    virtual double CycleDuration() const = 0;
    // Delay plus every cycle; infinite for endless loops.
    double FullDuration() const;
    int Loops() const { return loops; }
    int CompletedLoops() const;
    const ObjectRef& Target() const { return target; }
    const std::string& Name() const { return name; }

protected:
    explicit Tween(Ease defaultEase = DEFAULT_EASE) : ease(defaultEase) {}
    // Reads the start values. False when the target is gone: the tween then stops quietly.
    virtual bool Startup() { return true; }
    // Shows the state at `timeline` in [0, CycleDuration()] (already mirrored for yoyo).
    virtual void ApplyTimeline(double timeline) = 0;
    // Called when a restart loop jumps back to the beginning of its timeline.
    virtual void Rewind() {}
    bool IsKilled() const { return killed; }
    // The tween's own target check, run before each update of a root tween.
    bool TargetAlive() const;
    // Marks the tween finished without callbacks (target lost).
    void Abandon() { killed = true; }
    // Moves the tween's clock to `pos` (negative: before its start) and shows that state.
    void GoTo(double pos);
    float EasedFraction(double timeline) const;

    Ease ease;

private:
    friend class Sequence;
    friend class TweenManager;
    // A callback with a count of how often it was set, so firing it can tell whether the call
    // set a new one.
    struct Callback {
        std::function<void()> call;
        unsigned sets = 0;
        void Set(std::function<void()> value) {
            call = std::move(value);
            ++sets;
        }
    };
    void Fire(Callback& callback);
    double TimelineOf(int64_t cycle, double inCycle) const;

    ObjectRef target;
    std::string name;
    float delay = 0.f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool killed = false;
    bool completed = false;
    bool startedUp = false;
    bool startFired = false;
    bool killing = false;
    int64_t lastCycle = 0;
    double position = 0.0;
    Sequence* parent = nullptr;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
};

using TweenPtr = std::shared_ptr<Tween>;

// A timeline of tweens and callbacks. Build it before it first runs; its parts start when the
// timeline reaches them.
class Sequence : public Tween {
public:
    Sequence() : Tween(Ease::Linear) {}

    // After everything added so far.
    Sequence& Append(const TweenPtr& tween);
    // At the same time as the last appended (or joined) part.
    Sequence& Join(const TweenPtr& tween);
    // At `time` seconds from the start of the sequence.
    Sequence& Insert(float time, const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already added later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
    Sequence& JoinCallback(std::function<void()> callback);

    double CycleDuration() const override { return cursor; }
    size_t PartCount() const { return parts.size(); }

protected:
    bool Startup() override;
    void ApplyTimeline(double timeline) override;
    void Rewind() override;

private:
    struct Part {
        double start;
        TweenPtr tween;  // or a callback
        Callback callback;
        bool fired = false;  // callbacks: fired in the current pass
    };
    bool Accepts(const TweenPtr& tween);
    void AddPart(double start, const TweenPtr& tween);
    // From the block pool: building a sequence at an event allocates nothing once warmed up.
    std::vector<Part, BlockAllocator<Part>> parts;
    double cursor = 0.0;
    double lastStart = 0.0;
    double lastTimeline = 0.0;
};

using SequencePtr = std::shared_ptr<Sequence>;

// Runs every root tween once per frame.
class TweenManager {
public:
    static TweenManager& Get();

    // Starts managing a new tween (the factories call this).
    void Add(const TweenPtr& tween);
    // Advances every running tween by the clock's scaled or unscaled frame time.
    void Update(const FrameClock& clock);
    // Advances by explicit amounts (tests, benchmarks).
    void Update(float scaledSeconds, float unscaledSeconds);

    // Kills the root tweens tied to the object (SetTarget, or the transform a tween moves).
    // Returns how many were killed.
    int KillTarget(ObjectRef target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(ObjectRef target) const;
    size_t ActiveCount() const;
    // Drops everything without callbacks (tests, shutdown).
    void Clear();

private:
    std::vector<TweenPtr> running;
    std::vector<TweenPtr> pending;  // created since the last update
    bool updating = false;
};

}  // namespace engine

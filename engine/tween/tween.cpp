/*
 * Moves tweens along their own time and fires their callbacks. TweenManager::Update takes waiting
 * tweens into its running list and gives each a new position through GoTo, which splits that
 * position into delay, cycle and time within the cycle, then hands the result to ApplyTimeline. A
 * Sequence is a tween whose ApplyTimeline drives its parts through the same GoTo, so parts are not
 * stepped by the manager. Callbacks may kill tweens at nearly any step, so the code checks the
 * killed flag after calling out, and the manager removes dead entries only after its loop.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Cycles no longer than this count as instant; it also absorbs rounding when a position is
// compared with the end.
constexpr double TINY = 1e-9;
constexpr int64_t MAX_REPORTED_SKIPS =
    1000;  // step callbacks fired for cycles skipped in one frame
}  // namespace

// ---- Tween ------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease value) {
    ease = value;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Negative, NaN and infinite delays become 0, so the position arithmetic stays finite.
    delay = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    // Any negative count means endless and is kept as -1; 0 becomes 1, so loops is never 0.
    loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType = type;
    return *this;
}
Tween& Tween::SetUnscaled(bool value) {
    unscaled = value;
    return *this;
}
Tween& Tween::SetTarget(ObjectRef value) {
    target = value;
    return *this;
}
Tween& Tween::SetName(std::string value) {
    name = std::move(value);
    return *this;
}
Tween& Tween::OnStart(std::function<void()> cb) {
    onStart.Set(std::move(cb));
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> cb) {
    onUpdate.Set(std::move(cb));
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> cb) {
    onStepComplete.Set(std::move(cb));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> cb) {
    onComplete.Set(std::move(cb));
    return *this;
}
Tween& Tween::OnKill(std::function<void()> cb) {
    onKill.Set(std::move(cb));
    return *this;
}

// The delay counts once, not per cycle: delay 0.5 with three cycles of 2 gives 6.5.
double Tween::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + CycleDuration() * loops;
}

int Tween::CompletedLoops() const {
    if (!startedUp) return 0;
    // An endless tween completes only in the middle of its count, so the cycle it stopped in is
    // added: lastCycle 2 gives 3.
    if (completed) return loops < 0 ? static_cast<int>(lastCycle) + 1 : loops;
    return static_cast<int>(lastCycle);
}

bool Tween::TargetAlive() const {
    // Id 0 means no target was set, and such a tween is not tied to any object's life.
    if (target.Id() == 0) return true;
    GameObject* o = target.Get();
    return o && !o->PendingDestroy();
}

float Tween::EasedFraction(double timeline) const {
    double d = CycleDuration();
    // A cycle without length counts as finished, which also avoids dividing by zero.
    float f = d > TINY ? static_cast<float>(timeline / d) : 1.f;
    return EvaluateEase(ease, f);
}

double Tween::TimelineOf(int64_t cycle, double inCycle) const {
    // Odd cycles run backwards under Yoyo: in cycle 1 of length 2, a time of 0.5 maps to 1.5.
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) return CycleDuration() - inCycle;
    return inCycle;
}

void Tween::Fire(Callback& callback) {
    if (!callback.call) return;
    // The callback may replace itself, or drop the last handle of this tween: it runs from a
    // local (moved, not copied: a copy of a large callback would allocate) with the tween kept
    // alive, and goes back in its place unless it set a new one. While it runs its place is
    // empty, so it does not call itself again through this tween.
    std::shared_ptr<Tween> self = weak_from_this().lock();
    // Without a shared owner the tween cannot be kept alive here, so a copy runs and no member is
    // touched afterwards.
    if (!self) {
        std::function<void()> copy = callback.call;
        copy();
        return;
    }
    const unsigned sets = callback.sets;
    std::function<void()> running = std::move(callback.call);
    callback.call = nullptr;
    running();
    if (callback.sets == sets) callback.call = std::move(running);
}

// Takes a position that includes the delay. Moving forward fires callbacks, while moving back only
// restores values. A position equal to the last one counts as forward, so a first step of zero
// seconds still starts a tween without delay.
void Tween::GoTo(double pos) {
    if (killed) return;
    double full = FullDuration();
    if (pos > full) pos = full;
    double previous = position;
    position = pos;
    bool forward = pos >= previous;

    // A sequence passes negative positions to parts whose start is still ahead; they stop here
    // unstarted. A part taken back past its start is first put at its beginning.
    if (pos < delay) {
        if (startedUp && !forward) {
            ApplyTimeline(TimelineOf(0, 0.0));
            lastCycle = 0;
            completed = false;
        }
        return;
    }
    if (!startedUp) {
        // Set before Startup runs, so from here on a sequence refuses new parts.
        startedUp = true;
        if (!Startup()) {
            Abandon();
            return;
        }
    }
    if (!startFired && forward) {
        startFired = true;
        Fire(onStart);
        if (killed) return;
    }

    double cycleDuration = CycleDuration();
    double t = pos - delay;
    int64_t cycle;
    double inCycle;
    bool atEnd = false;
    if (cycleDuration <= TINY) {
        // Goes straight to the last cycle. An endless tween without length also ends at once, as
        // there is no time to loop over.
        cycle = loops > 0 ? loops - 1 : 0;
        inCycle = cycleDuration;
        atEnd = true;
    } else if (loops > 0 && t >= cycleDuration * loops - TINY) {
        // The exact end belongs to the last cycle: with three cycles of 2, t = 6 gives cycle 2 at
        // time 2, where the division below would give a cycle 3 that does not exist.
        cycle = loops - 1;
        inCycle = cycleDuration;
        atEnd = true;
    } else {
        // With cycles of length 2, t = 5 gives cycle 2 at time 1.
        cycle = static_cast<int64_t>(std::floor(t / cycleDuration));
        inCycle = t - static_cast<double>(cycle) * cycleDuration;
    }

    if (forward && cycle > lastCycle) {
        // Close the cycle we leave, report any cycles passed over whole, then start the new one.
        ApplyTimeline(TimelineOf(lastCycle, cycleDuration));
        if (killed) return;
        Fire(onStepComplete);
        if (killed) return;
        // The cycle being left was reported above, so a jump from cycle 0 to 3 reports two more,
        // for cycles 1 and 2.
        int64_t skipped = std::min(cycle - lastCycle - 1, MAX_REPORTED_SKIPS);
        for (int64_t i = 0; i < skipped; ++i) {
            Fire(onStepComplete);
            if (killed) return;
        }
        // Restart jumps back to the beginning, so the state must be reset before the new cycle.
        // Yoyo goes on from the end it has reached.
        if (loopType == LoopType::Restart) {
            lastCycle = cycle;
            Rewind();
            if (killed) return;
        }
    }
    lastCycle = cycle;
    ApplyTimeline(TimelineOf(cycle, inCycle));
    if (killed) return;
    // Leaving the end allows a part that was moved back to complete again on its next forward
    // pass.
    if (!atEnd) completed = false;
    if (!forward) return;
    Fire(onUpdate);
    if (killed) return;
    // A sequence keeps sending a finished part to its end; the completed flag stops the completion
    // callbacks from firing each time.
    if (atEnd && !completed) {
        completed = true;
        Fire(onStepComplete);
        if (killed) return;
        Fire(onComplete);
        // A tween on its own dies once complete. A part stays usable, because its sequence may
        // loop and play it again.
        if (!parent && !killed) {
            killed = true;
            Fire(onKill);
        }
    }
}

void Tween::Kill(bool complete) {
    if (killed || killing) return;
    if (parent) {
        Log::Warning("Tween: a tween inside a sequence is controlled by its sequence");
        return;
    }
    // Completing fires callbacks, and one of them may call Kill again; this flag makes that call
    // return at once.
    killing = true;
    if (complete && !completed) {
        if (loops > 0) {
            GoTo(FullDuration());
        } else {
            // An endless loop completes at the end of the cycle it is in.
            if (!startedUp) GoTo(delay);
            // Ends at the close of the current cycle, which for an odd Yoyo cycle is the starting
            // value.
            if (!killed) {
                ApplyTimeline(TimelineOf(lastCycle, CycleDuration()));
                completed = true;
                if (!killed) Fire(onComplete);
            }
        }
    }
    killing = false;
    // A finite tween without a parent is normally killed inside GoTo already; the test keeps
    // onKill from firing twice.
    if (!killed) {
        killed = true;
        Fire(onKill);
    }
}

// ---- Sequence ---------------------------------------------------------------------------------

bool Sequence::Accepts(const TweenPtr& tween) {
    if (!tween || tween.get() == this) return false;
    if (startedUp) {
        Log::Warning("Tween: a sequence cannot take new parts once it has started");
        return false;
    }
    // A tween has one driver at a time, and one already under way has a position that would not
    // fit the sequence.
    if (tween->parent || tween->startedUp || tween->killed) {
        Log::Warning("Tween: this tween already runs elsewhere and cannot join a sequence");
        return false;
    }
    // An endless part would have an infinite FullDuration and push the cursor to infinity, leaving
    // no place for later parts.
    if (tween->loops < 0) {
        Log::Warning("Tween: an endless loop inside a sequence plays once");
        tween->loops = 1;
    }
    return true;
}

void Sequence::AddPart(double start, const TweenPtr& tween) {
    tween->parent = this;
    parts.push_back({start, tween, {}, false});
    // The cursor is the latest end so far, with delays and loops counted. Append 2 seconds, Join
    // 3, and the next Append starts at 3.
    cursor = std::max(cursor, start + tween->FullDuration());
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (!Accepts(tween)) return *this;
    lastStart = cursor;
    AddPart(cursor, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (!Accepts(tween)) return *this;
    // lastStart stays as it is, so several joins in a row share one start.
    AddPart(lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenPtr& tween) {
    if (!Accepts(tween)) return *this;
    double start = std::isfinite(time) && time > 0.f ? time : 0.0;
    // A Join after this runs beside the inserted tween, not beside the last appended one.
    lastStart = start;
    AddPart(start, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the cursor moves, so a Join after the gap still starts with the tween before it.
    if (!startedUp && std::isfinite(seconds) && seconds > 0.f) cursor += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (startedUp || !std::isfinite(seconds) || seconds <= 0.f) return *this;
    // Parts, cursor and lastStart shift together, so later calls still line up: with 1 second
    // prepended, starts of 0 and 2 become 1 and 3.
    for (Part& p : parts) p.start += seconds;
    cursor += seconds;
    lastStart += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Takes no time: a tween appended next starts at the same moment, but comes after the callback
    // because ties keep their order.
    if (!startedUp) parts.push_back({cursor, nullptr, {std::move(callback), 0}, false});
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (startedUp) return *this;
    double start = std::isfinite(time) && time > 0.f ? time : 0.0;
    parts.push_back({start, nullptr, {std::move(callback), 0}, false});
    cursor = std::max(cursor, start);
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> callback) {
    if (!startedUp) parts.push_back({lastStart, nullptr, {std::move(callback), 0}, false});
    return *this;
}

bool Sequence::Startup() {
    // In order of start, ties in the order added. An insertion sort: sequences have a handful of
    // parts, and unlike std::stable_sort it needs no scratch buffer from the heap.
    for (size_t i = 1; i < parts.size(); ++i)
        for (size_t j = i; j > 0 && parts[j].start < parts[j - 1].start; --j)
            std::swap(parts[j], parts[j - 1]);
    return true;
}

void Sequence::Rewind() {
    // Runs the parts back to 0 first. That pass re-arms only callbacks with a start above 0, so
    // the loop below clears the flag of those at 0 too.
    ApplyTimeline(0.0);
    for (Part& p : parts) p.fired = false;
    lastTimeline = 0.0;
}

void Sequence::ApplyTimeline(double timeline) {
    double duration = CycleDuration();
    double t = timeline;
    // The ease bends the whole timeline: with OutQuad over 4 seconds, time 2 becomes 0.75 * 4 = 3.
    // The clamp cuts off the overshoot of back and elastic curves.
    if (ease != Ease::Linear && duration > TINY)
        t = std::clamp(static_cast<double>(EasedFraction(timeline)) * duration, 0.0, duration);
    bool backwards = t < lastTimeline;
    lastTimeline = t;
    // Keep the sequence alive while its parts call out: a callback may drop the last handle.
    std::shared_ptr<Tween> self = weak_from_this().lock();
    if (!backwards) {
        for (size_t i = 0; i < parts.size(); ++i) {
            Part& p = parts[i];
            if (p.tween) {
                p.tween->GoTo(t - p.start);
            } else if (!p.fired && t >= p.start) {
                // Marked before the call, so a nested pass over the parts cannot fire it a second
                // time.
                p.fired = true;
                Fire(p.callback);
            }
            if (IsKilled()) return;
        }
    } else {
        // Reverse order lets the earliest part write last, so it decides a value that several
        // parts share. Callbacks do not fire on the way back; they are only re-armed.
        for (size_t i = parts.size(); i-- > 0;) {
            Part& p = parts[i];
            if (p.tween)
                p.tween->GoTo(t - p.start);
            else if (t < p.start)
                p.fired = false;
        }
    }
}

// ---- TweenManager -----------------------------------------------------------------------------

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Add(const TweenPtr& tween) {
    if (tween) pending.push_back(tween);
}

void TweenManager::Update(const FrameClock& clock) {
    Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
}

void TweenManager::Update(float scaledSeconds, float unscaledSeconds) {
    // A callback that calls Update must not step the list while the outer loop is walking it.
    if (updating) return;
    updating = true;
    // Tweens killed or taken into a sequence while they waited are dropped here.
    for (TweenPtr& p : pending)
        if (!p->killed && !p->parent) running.push_back(std::move(p));
    pending.clear();
    // Negative and NaN steps count as 0, so this update never moves a tween back.
    double scaled = scaledSeconds > 0.f ? scaledSeconds : 0.0;
    double real = unscaledSeconds > 0.f ? unscaledSeconds : 0.0;
    // Tweens added by callbacks go to pending and get their first step in the next update, so
    // running does not grow during the loop.
    size_t n = running.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = running[i].get();
        if (t->killed || t->parent) continue;
        // Checked before the pause, so a paused tween whose target is gone does not linger.
        if (!t->TargetAlive()) {
            t->Abandon();
            continue;
        }
        if (t->paused) continue;
        t->GoTo(t->position + (t->unscaled ? real : scaled));
    }
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](const TweenPtr& t) { return t->killed || t->parent; }),
                  running.end());
    updating = false;
}

namespace {
// The tweens a kill stops, gathered before any is killed (their callbacks may start or kill
// others). The usual handful stays on the stack.
class KillList {
public:
    void Add(const TweenPtr& t) {
        if (count < FEW)
            few[count] = t;
        else
            more.push_back(t);
        ++count;
    }
    template <typename F>
    void Each(F&& f) {
        // The list holds shared pointers, so a tween stays alive until the loop ends even if a
        // callback drops its other handles.
        for (size_t i = 0; i < count && i < FEW; ++i) f(few[i]);
        for (const TweenPtr& t : more) f(t);
    }
    int Count() const { return static_cast<int>(count); }

private:
    static constexpr size_t FEW = 8;
    TweenPtr few[FEW];
    std::vector<TweenPtr> more;
    size_t count = 0;
};
}  // namespace

int TweenManager::KillTarget(ObjectRef target, bool complete) {
    if (target.Id() == 0) return 0;
    KillList hits;
    // Waiting tweens count too, so one added a moment ago can be stopped before its first step.
    // Parts are passed over, as Kill would refuse them.
    for (const auto* list : {&running, &pending})
        for (const TweenPtr& t : *list)
            if (!t->killed && !t->parent && t->target == target) hits.Add(t);
    hits.Each([&](const TweenPtr& t) { t->Kill(complete); });
    // Counts the tweens gathered, including one that another's callback killed first.
    return hits.Count();
}

int TweenManager::KillAll(bool complete) {
    KillList all;
    for (const auto* list : {&running, &pending})
        for (const TweenPtr& t : *list)
            if (!t->killed && !t->parent) all.Add(t);
    all.Each([&](const TweenPtr& t) { t->Kill(complete); });
    return all.Count();
}

// Paused, delayed and waiting tweens count as tweening; a part inside a sequence does not.
bool TweenManager::IsTweening(ObjectRef target) const {
    if (target.Id() == 0) return false;
    for (const auto* list : {&running, &pending})
        for (const TweenPtr& t : *list)
            if (!t->killed && !t->parent && t->target == target) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&running, &pending})
        for (const TweenPtr& t : *list)
            if (!t->killed && !t->parent) n++;
    return n;
}

void TweenManager::Clear() {
    for (const auto* list : {&running, &pending})
        for (const TweenPtr& t : *list) t->Abandon();
    // Emptying running now would destroy entries that the loop in Update still reads by index.
    if (updating) return;  // the update in progress drops them when it ends
    running.clear();
    pending.clear();
}

}  // namespace engine

/*
 * Builds concrete tweens for transforms, paths, plain values and timed calls, and hands each one
 * to the TweenManager. A factory in Tweens cleans the duration, makes the tween from the block
 * pool, fills in its goal and passes it to Start. From then on the base class drives it: Startup
 * captures the start state, and ApplyTimeline turns a time into an eased fraction and writes the
 * blended result. Tweens on a transform keep a reference to its game object, not to the transform,
 * and look the object up again on each call.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/block_pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// NaN, infinite, negative and zero durations all become 0, so CycleDuration of the tweens built
// with it is finite and never negative.
float SafeDuration(float d) {
    return std::isfinite(d) && d > 0.f ? d : 0.f;
}

// `dir` must have unit length: both the 0.9999 test and quatLookAtLH rely on it, so callers divide
// by the length first. Looking almost straight up or down would make `dir` parallel to the Y up
// vector and leave no sideways axis, so Z serves as up there.
glm::quat LookRotation(const glm::vec3& dir) {
    glm::vec3 up(0.f, 1.f, 0.f);
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0.f, 0.f, 1.f);
    return glm::quatLookAtLH(dir, up);
}

// Moves, scales and turns of one transform.
class TransformTween : public Tween {
public:
    enum class Kind { Position, LocalPosition, Scale, Rotation, LocalRotation, LookAt };

    TransformTween(Transform& t, Kind kind, float duration) : kind(kind), duration(duration) {
        SetTarget(ObjectRef(&t.gameObject()));
    }
    double CycleDuration() const override { return duration; }

    Kind kind;
    float duration;
    // 1 is x, 2 is y, 4 is z, and 7 is the whole vector.
    unsigned axes = 7;  // bit i: component i moves
    // Position and scale kinds use `from` and `to`, the turning kinds `qFrom` and `qTo`. The goal
    // is filled in after construction, except for LookAt, whose `qTo` is worked out in Startup.
    glm::vec3 from{0.f}, to{0.f};
    glm::quat qFrom{1.f, 0.f, 0.f, 0.f}, qTo{1.f, 0.f, 0.f, 0.f};
    glm::vec3 lookPoint{0.f};

protected:
    bool Startup() override {
        GameObject* o = Target().Get();
        if (!o) return false;
        Transform& t = o->transform();
        switch (kind) {
            case Kind::Position:
                from = t.Position();
                break;
            case Kind::LocalPosition:
                from = t.LocalPosition();
                break;
            case Kind::Scale:
                from = t.LocalScale();
                break;
            case Kind::Rotation:
                qFrom = t.Rotation();
                break;
            case Kind::LocalRotation:
                qFrom = t.LocalRotation();
                break;
            // The goal is fixed here, from where the object stands when the tween starts; if the
            // object or the point moves later, the turn does not follow. A point closer than 1e-6
            // gives no direction, so the goal becomes the current rotation and nothing turns.
            case Kind::LookAt: {
                qFrom = t.Rotation();
                glm::vec3 dir = lookPoint - t.Position();
                float len = glm::length(dir);
                qTo = len > 1e-6f ? LookRotation(dir / len) : qFrom;
                break;
            }
        }
        return true;
    }

    void ApplyTimeline(double timeline) override {
        GameObject* o = Target().Get();
        // The object can die between Startup and any later call, so a successful Startup proves
        // nothing here.
        if (!o) {
            Abandon();
            return;
        }
        Transform& t = o->transform();
        float e = EasedFraction(timeline);
        switch (kind) {
            case Kind::Position:
                t.SetPosition(Mix(t.Position(), e));
                break;
            case Kind::LocalPosition:
                t.SetLocalPosition(Mix(t.LocalPosition(), e));
                break;
            case Kind::Scale:
                t.SetLocalScale(Mix(t.LocalScale(), e));
                break;
            case Kind::Rotation:
            case Kind::LookAt:
                // slerp takes the shorter way round: a goal 270 degrees away about one axis is
                // reached by turning 90 degrees the other way, and a full turn shows no motion.
                t.SetRotation(glm::slerp(qFrom, qTo, e));
                break;
            case Kind::LocalRotation:
                t.SetLocalRotation(glm::slerp(qFrom, qTo, e));
                break;
        }
    }

private:
    // Components outside `axes` come from the transform's present value, not from `from`, so a
    // MoveX and a MoveY can run on one object together. With axes 1, from (1,2,3), to (5,0,0) and
    // e 0.5, x becomes 3 while y and z stay as they are now. `e` is not clamped, so an ease that
    // overshoots carries the value past `to`.
    glm::vec3 Mix(const glm::vec3& current, float e) const {
        glm::vec3 v = from + (to - from) * e;
        if (axes == 7) return v;
        glm::vec3 out = current;
        for (int i = 0; i < 3; ++i)
            if (axes & (1u << i)) out[i] = v[i];
        return out;
    }
};

// A walk along straight segments at an even speed. The walk keeps where it started apart from
// the points it was given and measures the segments as it goes (paths have a handful of points),
// so starting a walk copies and allocates nothing.
class PathTween : public Tween {
public:
    PathTween(Transform& t, std::vector<glm::vec3> points, float duration, bool local,
              PathOptions options)
        : points(std::move(points)), duration(duration), local(local), options(options) {
        SetTarget(ObjectRef(&t.gameObject()));
    }
    double CycleDuration() const override { return duration; }

protected:
    bool Startup() override {
        GameObject* o = Target().Get();
        if (!o) return false;
        Transform& t = o->transform();
        // Read in the same space as the given points, since it becomes point 0 of the walk.
        start = local ? t.LocalPosition() : t.Position();
        total = 0.f;
        // PointAt and LastDirection scale by this sum, so it has to be measured before the first
        // ApplyTimeline, and after `start` is known because the first segment begins there.
        for (size_t i = 1; i < Count(); ++i) total += glm::length(Point(i) - Point(i - 1));
        return true;
    }

    void ApplyTimeline(double timeline) override {
        GameObject* o = Target().Get();
        if (!o) {
            Abandon();
            return;
        }
        Transform& t = o->transform();
        // Unlike the transform moves, a path has nothing beyond its ends, so an overshooting ease
        // waits at the end point.
        float e = std::clamp(EasedFraction(timeline), 0.f, 1.f);
        glm::vec3 p = PointAt(e);
        if (local)
            t.SetLocalPosition(p);
        else
            t.SetPosition(p);
        // A negative lookAhead leaves the rotation alone. Otherwise it is a fraction of the whole
        // path: at e 0.5 with lookAhead 0.1 the walker faces the point at 0.6.
        if (options.lookAhead < 0.f) return;
        glm::vec3 dir = PointAt(std::min(1.f, e + options.lookAhead)) - p;
        // At the end of the path, or with lookAhead 0, the point ahead is the walker's own
        // position, so the heading comes from the segments instead.
        if (glm::length(dir) < 1e-5f) dir = LastDirection(e);
        // Flattening must come before the length is taken, because it shortens the vector. On a
        // purely vertical stretch nothing is left, and the walker keeps its rotation.
        if (options.keepUpright) dir.y = 0.f;
        float len = glm::length(dir);
        if (len < 1e-5f) return;
        glm::quat q = LookRotation(dir / len);
        if (local)
            t.SetLocalRotation(q);
        else
            t.SetRotation(q);
    }

private:
    // The walk's points: where it started, then the given ones.
    size_t Count() const { return points.size() + 1; }
    // Count() is at least 1, so Point(Count() - 1) is valid even for an empty list, where it gives
    // `start`.
    glm::vec3 Point(size_t i) const { return i == 0 ? start : points[i - 1]; }

    // Finds the segment holding the distance fraction * total and blends along it. With segments
    // of length 3 and 1, fraction 0.5 is distance 2, two thirds along the first; 0.875 is 3.5,
    // halfway along the second. A path without length gives its last point.
    glm::vec3 PointAt(float fraction) const {
        if (Count() < 2 || total <= 0.f) return Point(Count() - 1);
        float d = fraction * total;
        if (d < 0.f) return start;
        float along = 0.f;  // path length up to the segment's start
        for (size_t i = 1; i < Count(); ++i) {
            const glm::vec3 a = Point(i - 1), b = Point(i);
            const float seg = glm::length(b - a);
            // The strict comparison skips zero-length segments, and at fraction 1 no segment
            // matches, so the loop falls through to the exact last point.
            if (along + seg > d) return a + (b - a) * (seg > 0.f ? (d - along) / seg : 1.f);
            along += seg;
        }
        return Point(Count() - 1);
    }
    // The direction of the last segment with length at or before the walker (the walker's
    // heading at the very end of the path).
    glm::vec3 LastDirection(float fraction) const {
        const float d = fraction * total;
        glm::vec3 last(0.f);
        float along = 0.f;
        for (size_t i = 1; i < Count(); ++i) {
            // Exactly on a corner the next segment still counts: with lengths 3 and 1 and d = 3,
            // the second begins at 3 and its direction wins. The small margin absorbs rounding in
            // the running sum.
            if (along > d + 1e-5f) break;
            const glm::vec3 s = Point(i) - Point(i - 1);
            const float seg = glm::length(s);
            if (seg > 1e-5f) last = s;
            along += seg;
        }
        return last;
    }

    std::vector<glm::vec3> points;
    glm::vec3 start{0.f};
    float total = 0.f;
    float duration;
    bool local;
    PathOptions options;
};

// `Setter` takes the value (a float by value, vectors by reference).
template <typename T, typename Setter = std::function<void(const T&)>>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, Setter setter, const T& to, float duration,
               ObjectRef owner)
        : getter(std::move(getter)), setter(std::move(setter)), to(to), duration(duration) {
        SetTarget(owner);
    }
    double CycleDuration() const override { return duration; }

protected:
    bool Startup() override {
        if (!TargetAlive()) return false;
        // Without a getter the blend starts from the zero value of T.
        if (getter) from = getter();
        return true;
    }
    void ApplyTimeline(double timeline) override {
        if (!TargetAlive()) {
            Abandon();
            return;
        }
        float e = EasedFraction(timeline);
        // The owner is checked just before this call, so a setter that captures it does not run
        // once it is gone.
        if (setter) setter(from + (to - from) * e);
    }

private:
    std::function<T()> getter;
    Setter setter;
    T from{};
    T to;
    float duration;
};

// Shows nothing and only lets time pass; its effect comes from the callbacks set on it.
class DelayTween : public Tween {
public:
    explicit DelayTween(float seconds) : duration(seconds) {}
    double CycleDuration() const override { return duration; }

protected:
    void ApplyTimeline(double) override {}

private:
    float duration;
};

// Tweens and their control blocks come from the block pool, so a move started at an event
// costs no heap allocation once play has warmed up.
template <typename T, typename... Args>
std::shared_ptr<T> Make(Args&&... args) {
    return std::allocate_shared<T>(BlockAllocator<T>(), std::forward<Args>(args)...);
}

// Gives back the concrete pointer type, so CreateSequence can return a SequencePtr while the
// manager receives the same object as a TweenPtr.
template <typename T>
std::shared_ptr<T> Start(std::shared_ptr<T> tween) {
    TweenManager::Get().Add(tween);
    return tween;
}

// `kind` must be Position, LocalPosition or Scale, as only those read `to` and `axes`. Components
// of `to` outside the mask are ignored, so the single-axis factories fill them with 0.
TweenPtr MakeMove(Transform& t, TransformTween::Kind kind, const glm::vec3& to, unsigned axes,
                  float duration) {
    auto tw = Make<TransformTween>(t, kind, SafeDuration(duration));
    tw->to = to;
    tw->axes = axes;
    return Start(tw);
}

TweenPtr MakeTurn(Transform& t, TransformTween::Kind kind, const glm::quat& to, float duration) {
    auto tw = Make<TransformTween>(t, kind, SafeDuration(duration));
    // slerp expects unit quaternions, and a caller's quaternion may have any length.
    tw->qTo = glm::normalize(to);
    return Start(tw);
}

using K = TransformTween::Kind;

}  // namespace

TweenPtr Tweens::Move(Transform& t, const glm::vec3& to, float d) {
    return MakeMove(t, K::Position, to, 7, d);
}
TweenPtr Tweens::MoveX(Transform& t, float x, float d) {
    return MakeMove(t, K::Position, {x, 0, 0}, 1, d);
}
TweenPtr Tweens::MoveY(Transform& t, float y, float d) {
    return MakeMove(t, K::Position, {0, y, 0}, 2, d);
}
TweenPtr Tweens::MoveZ(Transform& t, float z, float d) {
    return MakeMove(t, K::Position, {0, 0, z}, 4, d);
}
TweenPtr Tweens::LocalMove(Transform& t, const glm::vec3& to, float d) {
    return MakeMove(t, K::LocalPosition, to, 7, d);
}
TweenPtr Tweens::LocalMoveX(Transform& t, float x, float d) {
    return MakeMove(t, K::LocalPosition, {x, 0, 0}, 1, d);
}
TweenPtr Tweens::LocalMoveY(Transform& t, float y, float d) {
    return MakeMove(t, K::LocalPosition, {0, y, 0}, 2, d);
}
TweenPtr Tweens::LocalMoveZ(Transform& t, float z, float d) {
    return MakeMove(t, K::LocalPosition, {0, 0, z}, 4, d);
}
TweenPtr Tweens::Scale(Transform& t, const glm::vec3& to, float d) {
    return MakeMove(t, K::Scale, to, 7, d);
}
TweenPtr Tweens::Scale(Transform& t, float to, float d) {
    return MakeMove(t, K::Scale, glm::vec3(to), 7, d);
}
TweenPtr Tweens::Rotate(Transform& t, const glm::vec3& euler, float d) {
    return MakeTurn(t, K::Rotation, QuatFromEuler(euler), d);
}
TweenPtr Tweens::LocalRotate(Transform& t, const glm::vec3& euler, float d) {
    return MakeTurn(t, K::LocalRotation, QuatFromEuler(euler), d);
}
TweenPtr Tweens::RotateQuaternion(Transform& t, const glm::quat& to, float d) {
    return MakeTurn(t, K::Rotation, to, d);
}
TweenPtr Tweens::LocalRotateQuaternion(Transform& t, const glm::quat& to, float d) {
    return MakeTurn(t, K::LocalRotation, to, d);
}
// Does not go through MakeTurn, because the goal rotation is unknown until Startup sees the
// object's position.
TweenPtr Tweens::LookAt(Transform& t, const glm::vec3& point, float d) {
    auto tw = Make<TransformTween>(t, K::LookAt, SafeDuration(d));
    tw->lookPoint = point;
    return Start(tw);
}
TweenPtr Tweens::Path(Transform& t, std::vector<glm::vec3> points, float d, PathOptions o) {
    return Start(Make<PathTween>(t, std::move(points), SafeDuration(d), false, o));
}
TweenPtr Tweens::LocalPath(Transform& t, std::vector<glm::vec3> points, float d, PathOptions o) {
    return Start(Make<PathTween>(t, std::move(points), SafeDuration(d), true, o));
}

TweenPtr Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float d, ObjectRef owner) {
    return Start(Make<ValueTween<float, std::function<void(float)>>>(
        std::move(getter), std::move(setter), to, SafeDuration(d), owner));
}
TweenPtr Tweens::Vector3(std::function<glm::vec3()> getter,
                         std::function<void(const glm::vec3&)> setter, const glm::vec3& to, float d,
                         ObjectRef owner) {
    return Start(Make<ValueTween<glm::vec3>>(std::move(getter), std::move(setter), to,
                                             SafeDuration(d), owner));
}
TweenPtr Tweens::Color(std::function<glm::vec4()> getter,
                       std::function<void(const glm::vec4&)> setter, const glm::vec4& to, float d,
                       ObjectRef owner) {
    return Start(Make<ValueTween<glm::vec4>>(std::move(getter), std::move(setter), to,
                                             SafeDuration(d), owner));
}

// The callback is the tween's OnComplete, so a later OnComplete on the returned handle would
// replace it, and Kill(false) before the time is up drops the call. No target is set here, so the
// call is tied to an object only if the caller uses SetTarget.
TweenPtr Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    auto tw = Make<DelayTween>(SafeDuration(seconds));
    tw->OnComplete(std::move(callback));
    return Start(tw);
}

// The sequence is registered while still empty, so its parts have to be added before the manager
// first runs it, which can be as early as the next update.
SequencePtr Tweens::CreateSequence() {
    return Start(Make<Sequence>());
}

}  // namespace engine

#pragma once
// The tweens the game builds: moves, scales and turns of transforms, walks along paths, and
// generic values (fades, fields of view, scroll positions) through a getter and a setter.
// Every factory returns a running tween (see tween.h); chain its settings:
//
//   TweenPtr t = engine::Tweens::Move(bus.transform(), spot, 0.4f);
//   t->SetEase(engine::Ease::Linear).OnComplete([this] { MoveNext(); });
//
// Transform tweens are tied to the transform's object: KillTarget(object) stops them, and they
// stop quietly when the object is destroyed.
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tween.h"

namespace engine {

class Transform;

struct PathOptions {
    // Turn the walker towards the point this share of the path ahead (0.01: just ahead).
    // Negative: the walker keeps its rotation.
    float lookAhead = -1.f;
    // Turn about the vertical axis only, so a walker going up a step does not tilt.
    bool keepUpright = false;
};

class Tweens {
public:
    static TweenPtr Move(Transform& t, const glm::vec3& to, float duration);
    static TweenPtr MoveX(Transform& t, float x, float duration);
    static TweenPtr MoveY(Transform& t, float y, float duration);
    static TweenPtr MoveZ(Transform& t, float z, float duration);
    static TweenPtr LocalMove(Transform& t, const glm::vec3& to, float duration);
    static TweenPtr LocalMoveX(Transform& t, float x, float duration);
    static TweenPtr LocalMoveY(Transform& t, float y, float duration);
    static TweenPtr LocalMoveZ(Transform& t, float z, float duration);
    static TweenPtr Scale(Transform& t, const glm::vec3& to, float duration);  // local scale
    static TweenPtr Scale(Transform& t, float to, float duration);
    // Turns to Euler angles in degrees the short way round.
    static TweenPtr Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
    static TweenPtr LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
    static TweenPtr RotateQuaternion(Transform& t, const glm::quat& to, float duration);
    static TweenPtr LocalRotateQuaternion(Transform& t, const glm::quat& to, float duration);
    // Turns so the forward axis faces the world point (as seen when the turn starts).
    static TweenPtr LookAt(Transform& t, const glm::vec3& worldPoint, float duration);
    // Walks straight segments from where the node is through every point, at an even speed
    // over the whole path. World points; LocalPath takes points in the parent's space.
    static TweenPtr Path(Transform& t, std::vector<glm::vec3> points, float duration,
                         PathOptions options = {});
    static TweenPtr LocalPath(Transform& t, std::vector<glm::vec3> points, float duration,
                              PathOptions options = {});

    // Generic values; `owner` (optional) is the object the value belongs to.
    static TweenPtr Float(std::function<float()> getter, std::function<void(float)> setter,
                          float to, float duration, ObjectRef owner = {});
    static TweenPtr Vector3(std::function<glm::vec3()> getter,
                            std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                            float duration, ObjectRef owner = {});
    // Colours as RGBA in 0..1; a fade is a colour tween of the alpha alone (FadeAlpha).
    static TweenPtr Color(std::function<glm::vec4()> getter,
                          std::function<void(const glm::vec4&)> setter, const glm::vec4& to,
                          float duration, ObjectRef owner = {});
    static TweenPtr FadeAlpha(std::function<float()> getter, std::function<void(float)> setter,
                              float to, float duration, ObjectRef owner = {}) {
        return Float(std::move(getter), std::move(setter), to, duration, owner);
    }

    // A call after `seconds` (scaled unless SetUnscaled).
    static TweenPtr DelayedCall(float seconds, std::function<void()> callback);
    static SequencePtr CreateSequence();

    static int KillTarget(ObjectRef target, bool complete = false) {
        return TweenManager::Get().KillTarget(target, complete);
    }
};

}  // namespace engine

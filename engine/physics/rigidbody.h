#pragma once
// Loose rigid pieces: a small integrator for things that fly apart (a smashed pig, a television),
// not a physics engine. Bodies fall under gravity, bounce and slide on one horizontal floor, and
// take forces, impulses and explosion pushes. Bodies do not collide with each other.
//
// A kinematic body is left where the game puts it; making a body dynamic lets it fly from its
// current placement. The world advances in fixed sub-steps, so a long frame stays stable.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class FrameClock;

enum class ForceMode {
    Force,           // mass-aware, applied over the next step (force x step time)
    Impulse,         // mass-aware, at once
    VelocityChange,  // ignores mass, at once
};

class Rigidbody : public Component {
public:
    float mass = 1.f;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.f;           // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    glm::vec3 velocity{0.f};
    glm::vec3 angularVelocity{0.f};  // radians per second, world axes

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`, fading linearly to nothing at `radius`; bodies beyond the
    // radius are not touched. `upwardsModifier` lowers the apparent centre of the blast by that
    // much, which throws pieces upwards. A small spin comes with it so pieces tumble.
    void AddExplosionForce(float force, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);
    // Stops the body at once (velocities and pending forces to zero).
    void Sleep();
    bool IsResting() const { return resting; }

private:
    friend class RigidbodyWorld;
    glm::vec3 pendingForce{0.f};
    glm::vec3 pendingTorque{0.f};
    bool resting = false;
};

// The world the bodies live in.
class RigidbodyWorld {
public:
    static RigidbodyWorld& Get();

    glm::vec3 gravity{0.f, -9.81f, 0.f};
    float floorHeight = 0.f;
    bool hasFloor = true;
    float restitution = 0.3f;  // share of the speed kept by a bounce
    float friction = 0.6f;     // sliding speed lost per second of contact, as a share
    float maxStep = 1.f / 60.f;

    // Advances every dynamic body of the scene by `seconds` (scaled game time).
    void Step(float seconds);
    void Update(const FrameClock& clock);
    void ResetForTests() { *this = RigidbodyWorld{}; }
};

}  // namespace engine

/*
 * Moves rigid bodies by simple integration of gravity, drag, velocity and spin over a flat floor,
 * with no collisions between bodies. The Add calls change velocity at once or collect in the
 * pending fields, depending on the mode. RigidbodyWorld::Step consumes the pending values, moves
 * the transforms and puts slow bodies on the floor to rest. It does not move a resting body;
 * AddForce and AddTorque clear that flag.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_clock.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

constexpr float MAX_SPIN = 25.f;  // radians per second an explosion can give

// An impulse of 10 on a mass of 2 adds 5 to target at once, a velocity change of 10 adds 10
// whatever the mass, and a force waits in pending for the next step.
void Impart(Rigidbody& body, glm::vec3& pending, glm::vec3& target, const glm::vec3& amount,
            ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending += amount;
            break;
        case ForceMode::Impulse:
            target += amount / body.mass;
            break;
        case ForceMode::VelocityChange:
            target += amount;
            break;
    }
}

// Looks at all corners because a different one can be lowest once the box is turned.
float LowestPoint(const Rigidbody& body) {
    if (const BoxCollider* box = body.gameObject().GetComponent<BoxCollider>()) {
        glm::vec3 corners[8];
        box->WorldCorners(corners);
        float y = corners[0].y;
        for (const glm::vec3& c : corners) y = std::min(y, c.y);
        return y;
    }
    return body.transform().Position().y;
}

}  // namespace

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    resting = false;
    Impart(*this, pendingForce, velocity, force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    resting = false;
    Impart(*this, pendingTorque, angularVelocity, torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    glm::vec3 here = transform().Position();
    float distance = glm::length(here - position);
    float falloff = 1.f;
    // Linear falloff: at distance 1 of radius 4 the push keeps 0.75 of its force. A radius of zero
    // or less pushes at full strength from any distance.
    if (radius > 0.f) {
        if (distance > radius) return;
        falloff = 1.f - distance / radius;
    }
    // A positive modifier lowers the centre and so tilts the push upwards; the falloff above still
    // uses the true distance.
    glm::vec3 centre = position - glm::vec3(0.f, upwardsModifier, 0.f);
    glm::vec3 away = here - centre;
    float len = glm::length(away);
    glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3(0.f, 1.f, 0.f);
    AddForce(dir * (force * falloff), mode);
    // Tumble: spin about the axis across the push, growing with its strength.
    glm::vec3 axis = glm::cross(glm::vec3(0.f, 1.f, 0.f), dir);
    // A push straight up or down leaves no cross axis, and normalising a zero vector would give
    // NaN.
    if (glm::length(axis) < 1e-4f) axis = glm::vec3(1.f, 0.f, 0.f);
    float spin = std::min(MAX_SPIN, std::abs(force * falloff) / std::max(mass, 1e-4f) * 0.01f);
    angularVelocity += glm::normalize(axis) * spin;
}

void Rigidbody::Sleep() {
    velocity = angularVelocity = pendingForce = pendingTorque = glm::vec3(0.f);
    resting = true;
}

RigidbodyWorld& RigidbodyWorld::Get() {
    static RigidbodyWorld world;
    return world;
}

void RigidbodyWorld::Update(const FrameClock& clock) {
    Step(clock.DeltaTime());
}

void RigidbodyWorld::Step(float seconds) {
    if (!(seconds > 0.f)) return;
    float stepLimit = maxStep > 1e-4f ? maxStep : 1.f / 60.f;
    // A 0.04 s frame with a 1/60 s limit gives ceil(2.4) = 3 steps of about 0.013 s. Past 64
    // steps, they grow longer instead of more numerous.
    int steps = std::clamp(static_cast<int>(std::ceil(seconds / stepLimit)), 1, 64);
    float dt = seconds / static_cast<float>(steps);
    std::vector<Rigidbody*> bodies = Scene::Get().FindComponents<Rigidbody>();
    for (Rigidbody* b : bodies) {
        if (!b->IsActiveAndEnabled()) continue;
        if (b->isKinematic) {
            b->pendingForce = b->pendingTorque = glm::vec3(0.f);
            continue;
        }
        float mass = std::max(b->mass, 1e-4f);
        Transform& t = b->transform();
        for (int s = 0; s < steps; ++s) {
            if (s == 0) {
                b->velocity += b->pendingForce / mass * dt;
                b->angularVelocity += b->pendingTorque / mass * dt;
                b->pendingForce = b->pendingTorque = glm::vec3(0.f);
            }
            if (b->resting) break;
            if (b->useGravity) b->velocity += gravity * dt;
            // Without the clamp at 0, a large drag times dt would turn the velocity around.
            b->velocity *= std::max(0.f, 1.f - b->drag * dt);
            b->angularVelocity *= std::max(0.f, 1.f - b->angularDrag * dt);
            t.SetPosition(t.Position() + b->velocity * dt);
            float w = glm::length(b->angularVelocity);
            if (w > 1e-6f)
                t.SetRotation(
                    glm::normalize(glm::angleAxis(w * dt, b->angularVelocity / w) * t.Rotation()));
            if (!hasFloor) continue;
            float low = LowestPoint(*b);
            if (low >= floorHeight) continue;
            glm::vec3 p = t.Position();
            p.y += floorHeight - low;
            t.SetPosition(p);
            if (b->velocity.y < 0.f) b->velocity.y = -b->velocity.y * restitution;
            // Ends the ever smaller bounces, so that the body can come to rest.
            if (b->velocity.y < 0.3f) b->velocity.y = 0.f;
            float keep = std::max(0.f, 1.f - friction * 5.f * dt);
            b->velocity.x *= keep;
            b->velocity.z *= keep;
            b->angularVelocity *= keep;
            // Tested only on floor contact, so a body that is slow at the top of its flight does
            // not stop in the air.
            if (glm::length(b->velocity) < 0.05f && glm::length(b->angularVelocity) < 0.05f &&
                b->useGravity) {
                b->velocity = b->angularVelocity = glm::vec3(0.f);
                b->resting = true;
            }
        }
    }
}

}  // namespace engine

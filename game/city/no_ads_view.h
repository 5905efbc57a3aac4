#pragma once
// The advert television behind the ad-removal offer: a set that explodes a second after it is
// shown, lies in pieces for 5 seconds, stands again for 3 seconds, explodes again, and so on
// (explode at 1 s, recover at 6 s, explode at 9 s, recover at 14 s ...).
//
// It is the pooled object "Building"/"NoAds": its pieces are the children of "Ads_TV/Ads_TV",
// each with a physics body that lies still (kinematic) until the blast makes it loose; recovering
// puts every piece back at the world position it had when the set was made, unturned. The city
// view shows it instead of the building while the offer is open (ShowNoAds [true]) and steps it
// each frame with the game's time.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

namespace engine {
class Camera;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace kerbside::View {

class NoAdsView {
public:
    static constexpr float CUTDOWN_TIME = 3.f;
    static constexpr float FIRST_DELAY = 1.f;
    static constexpr float PIECES_TIME = 5.f;
    static constexpr float EXPLOSION_FORCE = 8000.f;
    static constexpr float EXPLOSION_RADIUS = 40.f;

    // Binds the set's nodes and remembers where every piece stands.
    explicit NoAdsView(engine::GameObject* object);
    // A set from the pool under `parent`; nullptr (logged) when its template is missing.
    static std::unique_ptr<NoAdsView> Create(engine::Transform* parent);

    // Each time it is shown: whole again, and the count starts over.
    void SetUp();
    // One frame of `deltaTime` seconds.
    void Update(float deltaTime);
    void Explode();
    void Recover();

    int ExplodeCount() const { return explodeCount; }
    // The set lies in pieces.
    bool InPieces() const { return explodeCount % 2 == 1; }
    // The seconds the current stage lasts.
    float Delay() const;

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    engine::Camera* camera = nullptr;
    engine::ParticleSystem* explosion = nullptr;
    engine::GameObject* shadow = nullptr;
    engine::GameObject* light = nullptr;

    struct Piece {
        engine::Transform* trans = nullptr;
        engine::Rigidbody* body = nullptr;
        glm::vec3 position{0.f};
    };
    const std::vector<Piece>& Pieces() const { return pieces; }

private:
    std::vector<Piece> pieces;
    float curTime = 0.f;
    int explodeCount = 0;
};

// The set's meshes ("NoAds/..."), built in code, and the template block of its camera; calling
// again is harmless.
void RegisterNoAdsContent();

}  // namespace kerbside::View

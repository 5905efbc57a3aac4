#pragma once
// View::PiggyBankView: the 3D pig behind the piggy bank's window. Bought, it is smashed: the
// hammer's animation swings, and at its strike (the clip's "Start" event) the whole pig gives way
// to its loose pieces and coins, thrown apart by an explosion and left to tumble and settle on the
// floor; at the clip's "End" the window is told to show what the pig held (ShowPiggyProps).
// Hidden, or asked to explode with false, the pig stands whole again: every piece back where it
// was, at rest.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/city/city_scene.h"

namespace engine {
class Animator;
class Camera;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace kerbside::View {

class PiggyBankView : public CityScene {
public:
    static constexpr float FOV_MIN = 60.f;
    static constexpr float FOV_MAX = 85.f;
    // The camera widens while the hammer falls.
    static constexpr float FOV_TIME = 1.1f;
    // The blast that throws the pieces apart: a change of speed at its centre (metres a second),
    // fading to none at its radius, its centre lowered so pieces fly up as well as out.
    static constexpr float BLAST_SPEED = 7.f;
    static constexpr float BLAST_RADIUS = 6.f;
    static constexpr float BLAST_LIFT = 0.8f;

    // The nodes the pig's scene has, as paths below its root.
    static const std::vector<std::string>& NodePaths();

    explicit PiggyBankView(engine::GameObject& scene);
    ~PiggyBankView() override;

    void Show() override;
    void Hide() override;
    // PiggyBankExplode: true swings the hammer, false puts the pig back.
    void Explode(bool explode);

    // The pieces lie loose (between the strike and the next recovery).
    bool Smashed() const { return smashed; }
    engine::Camera* SceneCamera() const;
    size_t PieceCount() const { return pieces.size(); }
    // A piece's body and where it rests when the pig is whole.
    engine::Rigidbody* PieceBody(size_t i) const;
    glm::vec3 PieceHome(size_t i) const {
        return i < pieces.size() ? pieces[i].home : glm::vec3(0.f);
    }

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;

private:
    struct Piece {
        engine::ObjectRef node;
        glm::vec3 home{0.f};
    };
    void OnHammerEvent(const std::string& name);
    // The strike: the pig bursts.
    void Burst();
    void Recover();
    void SetActive(engine::Transform* node, bool active);
    void Play(engine::Transform* node);

    engine::Transform* whole = nullptr;
    engine::Transform* broken = nullptr;
    engine::Transform* shadow = nullptr;
    engine::Transform* cameraNode = nullptr;
    engine::Transform* burstFx = nullptr;
    engine::Transform* coinFx = nullptr;
    engine::Transform* hammer = nullptr;
    engine::Animator* hammerAnimator = nullptr;
    engine::ObjectRef hammerRef;
    int hammerListener = 0;
    std::vector<Piece> pieces;
    engine::TweenPtr fovTween;
    bool smashed = false;
};

}  // namespace kerbside::View

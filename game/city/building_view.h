#pragma once
// BuildingView: one city building on the home screen, the view side of its BuildingInfo. It
// shows the progress the player has watched so far (CurValue, which trails the stored progress
// while hammers wait to be flown in), and while the build button is held it launches volleys of
// hammers that fly from under the button to the top of the progress and land one by one.
//
// How the counts move, per hammer:
//   launch   the manager's HammerNum - 1, info.ShowValue + 1, lastVal - 1   (it may still miss)
//   landing  CurValue + 1: the reveal plane rises, people join the dance, every second landing
//            of a hold pulses the building; the landing that reaches BuildCost finishes it:
//            fireworks, the camera flies to its closing pose, the model moves on to the next
//            building (RefeshBuilding), and the home screen offers its "next" action.
// So lastVal = BuildCost - (CurValue + hammers in the air): no hold can launch more hammers than
// the building still takes, and releasing the button never loses the hammers already in the air.
//
// The building rises out of its scaffold: the finished model is drawn only below the reveal plane
// and the scaffold only above it, so as the plane climbs with each landing the building takes the
// scaffold's place; once it stands whole the scaffold and the plane are gone.
//
// The scene object is the pooled "Building/Building_NN": its nodes are looked up once, by the
// paths the content test checks (NodePaths).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

namespace engine {
class Camera;
class ParticleSystem;
struct Material;
}  // namespace engine

namespace kerbside {

class BuildingInfo;

class BuildingView {
public:
    static constexpr float cameraDuration = 1.5f;
    // A held button launches a volley at once, then one every VOLLEY_TIME.
    static constexpr float VOLLEY_TIME = 0.1f;
    static constexpr float FLIGHT_TIME = 1.5f;
    static constexpr int FLIGHT_VERTICES = 50;
    static constexpr int MAX_PEOPLE = 7;
    // The building swells by this much on every second landing of a hold.
    static constexpr float PULSE_SCALE = 1.01f;
    static constexpr float PULSE_TIME = 0.04f;

    // The nodes every building scene has, as paths below its root.
    static const std::vector<std::string>& NodePaths();
    // Where dancer `k` (1..MAX_PEOPLE) of building `sid` stands: "Building/level_NN/man/man_k".
    static std::string PersonPath(int sid, int k);

    // The view of building `sid` on its scene object. Nothing works without an object.
    BuildingView(engine::GameObject* object, int sid);
    ~BuildingView();
    BuildingView(const BuildingView&) = delete;
    BuildingView& operator=(const BuildingView&) = delete;

    // Binds the view to its building: it shows info.ShowValue, hides its people, refreshes.
    void SetData(BuildingInfo* info);
    // Moves the reveal plane to the bar point and lets the people the progress has earned dance.
    void Refresh();
    // A held button launches the next volley when its time has come.
    void Update(float deltaTime);

    // Activates the scene and plays the dances again; Hide deactivates it (flights in the air go
    // on landing on its clock, hidden).
    void Show();
    void Hide();
    void RestartDances();

    // A press of the build button: hammers start from `startPoint` (a world point under the
    // button). EndBuild is the release: no new volleys; hammers in the air still land.
    void StartBuild(const glm::vec3& startPoint);
    void EndBuild();
    // The camera back to its opening pose; `done` runs when it is there.
    void MoveCameraToStart(std::function<void()> done);

    // The top of the progress: the bar's start raised by CurValue / BuildCost of its height.
    glm::vec3 GetBarPoint() const;
    // Points the view still shows missing (BuildCost - CurValue).
    int MissingPoints() const;
    bool IsFinished() const { return MissingPoints() <= 0; }
    int FlightsInAir() const { return static_cast<int>(flying.size()); }
    int PeopleCount() const { return static_cast<int>(people.size()); }
    engine::Camera* ViewCamera() const;
    bool Active() const { return ItemGO && ItemGO->ActiveSelf(); }

    int SID = 0;
    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    BuildingInfo* buildingInfo = nullptr;

    int CurValue = 0;
    int lastVal = 0;
    bool isBuild = false;
    float curTime = 0.f;
    float useNum = 0.f;
    int curPeople = 0;
    float totalHight = 0.f;

private:
    struct Person {
        engine::ObjectRef node;
        engine::ObjectRef shine;
    };

    // The manager has hammers waiting to fly.
    static bool HasHammers();
    void FindNodes();
    void CollectPeople();
    int PeopleToShow() const;
    void Dance(size_t index);
    // The finished building is drawn below the plane and its scaffold above it, each through the
    // view's own copies of their materials.
    void PrepareReveal();
    void ApplyReveal(float height);

    // Volleys and landings (building_view_flight.cpp).
    void MakeBuildItem();
    bool LaunchHammer(float side);
    engine::GameObject* TakeFlightObject();
    void OnHammerLanded(engine::GameObject* item);
    void ReturnFlightObject(engine::GameObject* item);
    void Pulse();
    void BuildFinish();
    void MoveCamera(engine::Transform* pose, std::function<void()> done);

    engine::Transform* building = nullptr;
    engine::Transform* model = nullptr;
    engine::Transform* scaffold = nullptr;
    engine::Transform* cameraNode = nullptr;
    engine::Transform* startPoint = nullptr;
    engine::Transform* endPoint = nullptr;
    engine::Transform* plane = nullptr;
    engine::Transform* barStart = nullptr;
    engine::Transform* barEnd = nullptr;
    engine::ParticleSystem* fireworks[2] = {nullptr, nullptr};
    engine::ParticleSystem* glow = nullptr;
    std::vector<Person> people;
    std::vector<engine::ObjectRef> idle;
    std::vector<engine::ObjectRef> flying;
    glm::vec3 launchPoint{0.f};
    std::vector<std::shared_ptr<engine::Material>> finishedCuts;
    std::vector<std::shared_ptr<engine::Material>> scaffoldCuts;
};

}  // namespace kerbside

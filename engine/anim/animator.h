#pragma once
// The animator: a small state machine whose states play procedural clips on nodes below its
// object. The game drives it with integer parameters and triggers ("Status" 1 makes a bus
// drive; the trigger "Struck" makes it jolt).
//
// Each update the animator advances the current state's clips, reports clip events it passed,
// then takes the first transition whose conditions hold (transitions from any state first, then
// those of the current state, each list in authored order). A trigger stays set until a
// transition uses it. Entering a state starts its clips from the beginning; nodes the old state
// moved go back to their rest pose first. Unknown parameter names are logged once and ignored.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/anim/procedural_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

enum class AnimParamKind { Int, Trigger, Bool };

struct AnimParam {
    std::string name;
    AnimParamKind kind = AnimParamKind::Int;
    int defaultValue = 0;
};

struct AnimCondition {
    enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
    std::string param;
    Mode mode = Mode::If;
    int threshold = 0;
};

struct AnimTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // share of the state's first clip
    bool canTransitionToSelf = false;
};

struct AnimState {
    std::string name;
    std::vector<ProceduralClip> clips;
    float speed = 1.f;
    // The state's length: the longest clip (1 s for a state without clips).
    float Length() const;
    bool Loops() const;
};

struct AnimatorController {
    std::vector<AnimParam> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;  // empty: the first state

    const AnimState* FindState(std::string_view name) const;
    // Reads a controller:
    //   { "parameters": [ {"name":"Status","kind":"int","default":0}, {"name":"Struck",
    //     "kind":"trigger"} ],
    //     "states": [ {"name":"Idle","clips":[{"kind":"bob","node":"Body"}],"speed":1} ],
    //     "transitions": [ {"from":"Idle","to":"Drive","conditions":[{"param":"Status",
    //     "mode":"equals","value":1}]}, {"from":"","to":"Jolt","conditions":[{"param":
    //     "Struck"}]}, {"from":"Jolt","to":"Idle","exitTime":1} ],
    //     "default": "Idle" }
    // Bad parts are logged (naming `where`) and skipped.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j,
                                                        std::string_view where);
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller.get(); }

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { SetInteger(name, value ? 1 : 0); }
    bool GetBool(std::string_view name) const { return GetInteger(name) != 0; }
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Jumps to a state (from `normalizedTime` of it); an unknown state is logged.
    void Play(std::string_view state, float normalizedTime = 0.f);
    // Back to the start: parameters to their defaults, triggers cleared, the default state from
    // its beginning, every node it moved at its rest pose.
    void Rebind();

    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Time in the current state as a share of its length (grows past 1 in looping states).
    float NormalizedTime() const;

    // Clip events ("Hit", "End", ...) reach these listeners with the event's name.
    int AddEventListener(std::function<void(const std::string&)> listener);
    void RemoveEventListener(int id);

    float speed = 1.f;
    bool unscaledTime = false;

    // Advances by `seconds` (the animation system calls it once per frame).
    void Advance(float seconds);

    void OnDestroy() override;

private:
    // A node a state moved, with the pose it had before. Entries outlive states: leaving a state
    // puts the node back and marks the entry released, and the next state that moves the node
    // reads its pose afresh, so switching states allocates nothing once every node was seen.
    struct NodePose {
        std::string path;
        ObjectRef node;
        bool held = false;  // the pose below was read and the node may be off it
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
    };
    int ParamIndex(std::string_view name) const;
    void Enter(const AnimState* state, float normalizedTime);
    bool TryTransition();
    bool ConditionsHold(const AnimTransition& t) const;
    void ApplyPose();
    void RestoreRestPoses();
    NodePose* Pose(const std::string& path);
    void FireEvents(float from, float to);

    std::shared_ptr<const AnimatorController> controller;
    std::vector<int> values;  // one per controller parameter
    const AnimState* state = nullptr;
    float stateTime = 0.f;  // seconds in the current state
    bool entered = false;   // events at the state's very start are still due
    std::vector<NodePose> poses;
    std::vector<const std::string*> firing;  // event names of one advance, reused
    std::vector<std::string> warned;
    struct Listener {
        int id;
        std::function<void(const std::string&)> call;
    };
    std::vector<Listener> listeners;
    int nextListenerId = 1;
};

}  // namespace engine

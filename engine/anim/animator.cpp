/*
 * Plays a controller's states on a tree of nodes. The controller is shared, read-only data; each
 * animator keeps its own parameter values, state clock and recorded rest poses. Advance moves the
 * clock, fires the clip events passed on the way, tries one transition and then poses the nodes.
 * Every change of state goes through Enter, which first puts the moved nodes back to rest, so
 * offsets of one state do not leak into the next. State pointers point into the controller and are
 * only good while it is held.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"

namespace engine {

// The longest clip decides: clips of 0.5 and 2 seconds give 2. A state without clips, or with none
// longer than a millisecond, counts as 1 second, so NormalizedTime does not divide by zero.
float AnimState::Length() const {
    float len = 0.f;
    for (const ProceduralClip& c : clips) len = std::max(len, c.length);
    return len > 1e-3f ? len : 1.f;
}

// One looping clip is enough, and a state without clips counts as looping.
bool AnimState::Loops() const {
    if (clips.empty()) return true;
    for (const ProceduralClip& c : clips)
        if (c.loop) return true;
    return false;
}

// With duplicate names the first state wins. The pointer goes into the states list, so the list
// must not change while an animator holds it.
const AnimState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// The result is not null even for bad input: faulty entries are dropped one by one and the rest is
// kept. States are read before transitions because each transition's target is looked up among
// them.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 std::string_view where) {
    auto c = std::make_shared<AnimatorController>();
    if (!j.is_object()) {
        Log::ErrorF("Animator: controller in {} is not an object", where);
        return c;
    }
    if (auto it = j.find("parameters"); it != j.end() && it->is_array()) {
        for (const auto& p : *it) {
            if (!p.is_object()) continue;
            AnimParam param;
            param.name = JsonString(p, "name", "");
            std::string kind = JsonString(p, "kind", "int");
            // An unknown kind is read as an integer. Triggers start at 0 whatever their "default"
            // says, so none is set before play begins.
            param.kind = kind == "trigger" ? AnimParamKind::Trigger
                         : kind == "bool"  ? AnimParamKind::Bool
                                           : AnimParamKind::Int;
            param.defaultValue =
                param.kind == AnimParamKind::Trigger ? 0 : JsonInt(p, "default", 0);
            if (param.name.empty()) {
                Log::ErrorF("Animator: a parameter without a name in {}", where);
                continue;
            }
            c->parameters.push_back(std::move(param));
        }
    }
    if (auto it = j.find("states"); it != j.end() && it->is_array()) {
        for (const auto& s : *it) {
            if (!s.is_object()) continue;
            AnimState state;
            state.name = JsonString(s, "name", "");
            state.speed = JsonFloat(s, "speed", 1.f);
            if (auto clips = s.find("clips"); clips != s.end() && clips->is_array())
                for (const auto& clip : *clips) state.clips.push_back(ClipFromJson(clip, where));
            if (state.name.empty()) {
                Log::ErrorF("Animator: a state without a name in {}", where);
                continue;
            }
            c->states.push_back(std::move(state));
        }
    }
    if (auto it = j.find("transitions"); it != j.end() && it->is_array()) {
        for (const auto& t : *it) {
            if (!t.is_object()) continue;
            AnimTransition tr;
            tr.from = JsonString(t, "from", "");
            tr.to = JsonString(t, "to", "");
            // The field's presence alone switches the exit time on, even when its value is 0.
            if (t.contains("exitTime")) {
                tr.hasExitTime = true;
                tr.exitTime = JsonFloat(t, "exitTime", 1.f);
            }
            tr.canTransitionToSelf = JsonBool(t, "toSelf", false);
            if (auto conds = t.find("conditions"); conds != t.end() && conds->is_array()) {
                for (const auto& cj : *conds) {
                    if (!cj.is_object()) continue;
                    AnimCondition cond;
                    cond.param = JsonString(cj, "param", "");
                    std::string mode = JsonString(cj, "mode", "if");
                    const std::pair<const char*, AnimCondition::Mode> modes[] = {
                        {"if", AnimCondition::Mode::If},
                        {"ifnot", AnimCondition::Mode::IfNot},
                        {"equals", AnimCondition::Mode::Equals},
                        {"notequal", AnimCondition::Mode::NotEqual},
                        {"greater", AnimCondition::Mode::Greater},
                        {"less", AnimCondition::Mode::Less}};
                    // A mode word that is not in the table leaves the condition's initial mode in
                    // place.
                    for (const auto& [n, m] : modes)
                        if (mode == n) cond.mode = m;
                    cond.threshold = JsonInt(cj, "value", 0);
                    tr.conditions.push_back(std::move(cond));
                }
            }
            // Only the target is checked. A misspelt "from" is kept without a message and simply
            // matches no state.
            if (!c->FindState(tr.to)) {
                Log::ErrorF("Animator: transition to unknown state \"{}\" in {}", tr.to, where);
                continue;
            }
            c->transitions.push_back(std::move(tr));
        }
    }
    c->defaultState = JsonString(j, "default", "");
    return c;
}

Animator::Animator(std::shared_ptr<const AnimatorController> c) {
    SetController(std::move(c));
}

// The old rest poses go back first, while the nodes are still recorded as held. The state pointer
// is cleared because it points into the controller just let go. The values list is rebuilt in the
// order of the parameters, and ParamIndex relies on the two matching.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    RestoreRestPoses();
    controller = std::move(c);
    values.clear();
    state = nullptr;
    if (!controller) return;
    for (const AnimParam& p : controller->parameters) values.push_back(p.defaultValue);
    // Room for a pose of every node the states move, so a state entered late in play (a bus's
    // first jolt) does not grow the list then.
    size_t channels = 0;
    for (const AnimState& st : controller->states)
        for (const ProceduralClip& clip : st.clips) channels += clip.channels.size();
    // An upper bound, since channels on the same node share one entry: three states with two
    // channels each reserve six places.
    poses.reserve(poses.size() + channels);
    // A missing or unknown default falls back to the first state. With no states at all Enter gets
    // null, and Advance then does nothing.
    const AnimState* start = controller->FindState(controller->defaultState);
    if (!start && !controller->states.empty()) start = &controller->states.front();
    Enter(start, 0.f);
}

int Animator::ParamIndex(std::string_view name) const {
    if (controller)
        for (size_t i = 0; i < controller->parameters.size(); ++i)
            if (controller->parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasParameter(std::string_view name) const {
    return ParamIndex(name) >= 0;
}

// Parameters of all kinds are stored as integers, with zero as false or unset. An unknown name
// changes nothing and is logged once per animator, so a call made every frame does not flood the
// log.
void Animator::SetInteger(std::string_view name, int value) {
    int i = ParamIndex(name);
    if (i < 0) {
        std::string key(name);
        if (std::find(warned.begin(), warned.end(), key) == warned.end()) {
            warned.push_back(key);
            Log::WarningF("Animator: parameter \"{}\" does not exist on {}", name,
                          gameObject().Name());
        }
        return;
    }
    values[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = ParamIndex(name);
    return i < 0 ? 0 : values[static_cast<size_t>(i)];
}

// The trigger stays set until a transition that tests it is taken, or until ResetTrigger or Rebind
// clears it.
void Animator::SetTrigger(std::string_view name) {
    SetInteger(name, 1);
}
void Animator::ResetTrigger(std::string_view name) {
    // The check keeps an unknown name silent here, where SetInteger would warn.
    if (ParamIndex(name) >= 0) SetInteger(name, 0);
}

// The start is given in state lengths: 0.5 in a state of 2 seconds begins at 1 second. Conditions
// are not consulted, parameters and triggers keep their values, and naming the current state
// restarts it.
void Animator::Play(std::string_view name, float normalizedTime) {
    const AnimState* s = controller ? controller->FindState(name) : nullptr;
    if (!s) {
        Log::WarningF("Animator: no state \"{}\" on {}", name, gameObject().Name());
        return;
    }
    Enter(s, std::max(0.f, normalizedTime));
}

// Resets parameters and state but keeps the controller, the listeners and the list of warnings
// already given.
void Animator::Rebind() {
    if (!controller) return;
    for (size_t i = 0; i < controller->parameters.size(); ++i)
        values[i] = controller->parameters[i].defaultValue;
    const AnimState* start = controller->FindState(controller->defaultState);
    if (!start && !controller->states.empty()) start = &controller->states.front();
    Enter(start, 0.f);
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return state ? state->name : none;
}

// Not wrapped for looping states: 5 seconds into a state of 2 seconds gives 2.5. An exit time
// above 1 can therefore wait for several rounds.
float Animator::NormalizedTime() const {
    return state ? stateTime / state->Length() : 0.f;
}

int Animator::AddEventListener(std::function<void(const std::string&)> listener) {
    int id = nextListenerId++;
    listeners.push_back({id, std::move(listener)});
    return id;
}

// An id that is not in the list is ignored, so removing a listener twice does no harm.
void Animator::RemoveEventListener(int id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [&](const Listener& l) { return l.id == id; }),
                    listeners.end());
}

// Rest poses are restored before the new state touches a node, so Pose records the true rest and
// not the old state's last offset. The entered flag tells the next Advance to include events
// exactly at the start time.
void Animator::Enter(const AnimState* s, float normalizedTime) {
    RestoreRestPoses();
    state = s;
    stateTime = s ? normalizedTime * s->Length() : 0.f;
    entered = true;
}

void Animator::Advance(float seconds) {
    if (!controller || !state) return;
    const AnimState* before = state;
    // FireEvents leaves out the start of its interval. Stepping back by a hair on the first
    // advance lets an event at time 0 fire, as -0.000001 < 0.
    float from = entered ? stateTime - 1e-6f : stateTime;
    entered = false;
    stateTime += std::max(0.f, seconds) * speed * state->speed;
    FireEvents(from, stateTime);
    // The new state was entered by the listener and gets its first step on the next advance.
    // Replaying the same state passes this test, and the step goes on from the time the listener
    // set.
    if (state != before || !state) return;  // a listener switched state
    // Transitions come before the pose, so a state entered here already shows its time 0 in this
    // frame. Time left over from the old state is not carried across.
    TryTransition();
    ApplyPose();
}

// Event times are fractions of their own clip, not of the state. In a clip of 0.5 seconds, a step
// from 0.4 to 0.6 seconds covers 0.8 to 1.2.
void Animator::FireEvents(float from, float to) {
    firing.clear();
    for (const ProceduralClip& clip : state->clips) {
        if (clip.events.empty()) continue;
        float a = from / clip.length;
        float b = to / clip.length;
        for (const ClipEvent& e : clip.events) {
            // Without looping an event fires once, when the clock passes it. With looping, an
            // event at 0.25 and a step from 0.9 to 1.3 give k = ceil(0.65) = 1, and 1.25 lies
            // inside, so it fires once. The limit of 1000 names stops a huge step over a short
            // clip from building an endless list.
            if (!clip.loop) {
                if (a < e.time && e.time <= b) firing.push_back(&e.name);
                continue;
            }
            // Every cycle k with a < k + time <= b.
            for (float k = std::ceil(a - e.time); k + e.time <= b && firing.size() < 1000; k += 1.f)
                if (k + e.time > a) firing.push_back(&e.name);
        }
    }
    if (firing.empty()) return;
    // Listeners may add or remove listeners, switch state or fire events of their own: call a
    // copy of both lists (the names live in the shared controller, which a listener may swap).
    std::shared_ptr<const AnimatorController> keep = controller;
    std::vector<const std::string*> names = firing;
    // Because of the copy, a listener removed during these calls still gets the remaining events
    // of this step, and one added now waits for the next.
    std::vector<Listener> snapshot = listeners;
    for (const std::string* n : names)
        for (const Listener& l : snapshot)
            if (l.call) l.call(*n);
}

// All conditions must hold, and an empty list holds. A condition on an unknown parameter fails,
// which blocks its transition.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        int i = ParamIndex(c.param);
        if (i < 0) return false;
        int v = values[static_cast<size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case AnimCondition::Mode::If:
                ok = v != 0;
                break;
            case AnimCondition::Mode::IfNot:
                ok = v == 0;
                break;
            case AnimCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
            case AnimCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimCondition::Mode::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// The first pass looks at transitions without a "from", which apply in any state, and the second
// at those leaving the current state. Within a pass the controller's order decides, and at most
// one transition is taken per call.
bool Animator::TryTransition() {
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimTransition& t : controller->transitions) {
            bool anyState = t.from.empty();
            if (pass == 0 ? !anyState : (anyState || t.from != state->name)) continue;
            // Otherwise a condition that stays true, such as an integer equal to 3, would restart
            // its own target on each advance. A transition that names the same state in "from" and
            // "to" is not held back.
            if (anyState && t.to == state->name && !t.canTransitionToSelf) continue;
            // A transition with nothing to wait for waits for the end of the state.
            bool exitTime = t.hasExitTime || t.conditions.empty();
            // With an exit time of 0.5, a state of 2 seconds can be left from 1 second on.
            // Conditions without an exit time are tested at once.
            float at = t.hasExitTime ? t.exitTime : 1.f;
            if (exitTime && NormalizedTime() < at) continue;
            if (!ConditionsHold(t)) continue;
            // Triggers are used up only here, once the transition is certain to pass its
            // conditions; one that failed another condition stays set for later. The index is
            // valid because ConditionsHold has found each parameter.
            for (const AnimCondition& c : t.conditions) {
                int i = ParamIndex(c.param);
                if (controller->parameters[static_cast<size_t>(i)].kind == AnimParamKind::Trigger)
                    values[static_cast<size_t>(i)] = 0;
            }
            const AnimState* target = controller->FindState(t.to);
            if (!target) return false;
            Enter(target, 0.f);  // events at its time 0 fire on its first advance
            return true;
        }
    }
    return false;
}

// Returns the rest pose for a node path, recording it the first time a state touches the node. The
// pointer goes into the poses list, so it must not be kept across another call, which may grow
// that list.
Animator::NodePose* Animator::Pose(const std::string& path) {
    NodePose* pose = nullptr;
    for (NodePose& p : poses)
        if (p.path == path) pose = &p;
    if (pose && pose->held && pose->node.Get()) return pose;
    // A node found earlier is reused without a search. If it has been destroyed, the path is
    // looked up again, so a replacement of the same name is picked up. An empty path means the
    // animator's own object.
    Transform* t = pose && pose->node.Get() ? &pose->node.Get()->transform()
                   : path.empty()           ? &transform()
                                            : transform().Find(path);
    if (!t) {
        // The prefix keeps node paths apart from parameter names, which share the list of
        // warnings.
        std::string key = "node:" + path;
        if (std::find(warned.begin(), warned.end(), key) == warned.end()) {
            warned.push_back(key);
            Log::WarningF("Animator: no node \"{}\" under {}", path, gameObject().Name());
        }
        return nullptr;
    }
    if (!pose) {
        poses.push_back({});
        pose = &poses.back();
        pose->path = path;
    }
    pose->node = ObjectRef(&t->gameObject());
    pose->held = true;
    // Read before ApplyPose writes to the node; these values are the base for the state's offsets
    // and what RestoreRestPoses puts back.
    pose->position = t->LocalPosition();
    pose->rotation = t->LocalRotation();
    pose->scale = t->LocalScale();
    return pose;
}

// Each value is computed from the rest pose and not from the node's present one, so offsets do not
// pile up from frame to frame. Two channels on the same node and property do not add up: the later
// one wins.
void Animator::ApplyPose() {
    for (const ProceduralClip& clip : state->clips) {
        float n = stateTime / clip.length;
        // At 2.25 clip lengths a looping clip is at 0.25, while one that does not loop holds its
        // end at 1. Clips of different lengths in one state keep their own pace.
        n = clip.loop ? n - std::floor(n) : std::min(n, 1.f);
        for (const ClipChannel& ch : clip.channels) {
            NodePose* pose = Pose(ch.node);
            if (!pose) continue;
            GameObject* o = pose->node.Get();
            if (!o) continue;
            Transform& t = o->transform();
            float w = ProceduralClip::WaveValue(ch, n);
            switch (ch.property) {
                case ClipProperty::Position:
                    t.SetLocalPosition(pose->position + ch.amplitude * w);
                    break;
                case ClipProperty::Rotation:
                    t.SetLocalRotation(pose->rotation * QuatFromEuler(ch.amplitude * w));
                    break;
                case ClipProperty::Scale:
                    // Scale is relative to rest: amplitude 0.2 with the wave at 1 gives 1.2 times
                    // the rest scale, and amplitude 0 leaves that axis alone.
                    t.SetLocalScale(pose->scale * (1.f + ch.amplitude * w));
                    break;
            }
        }
    }
}

// Writes back position, rotation and scale even when only one was animated, so a move made by
// other code during the state is undone too. Entries stay in the list with held cleared, which
// makes the next use record a new rest pose.
void Animator::RestoreRestPoses() {
    for (NodePose& pose : poses) {
        if (!pose.held) continue;
        pose.held = false;
        GameObject* o = pose.node.Get();
        if (!o) continue;
        Transform& t = o->transform();
        t.SetLocalPosition(pose.position);
        t.SetLocalRotation(pose.rotation);
        t.SetLocalScale(pose.scale);
    }
}

void Animator::OnDestroy() {
    // Nothing is restored here: the nodes stay as they were last posed.
    poses.clear();
}

}  // namespace engine

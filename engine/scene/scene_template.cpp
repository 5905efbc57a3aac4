/*
 * Turns JSON text into a kept node tree and stamps live objects out of it. Parse checks the text
 * and hands the root to FromJson; Instantiate then walks the tree recursively, setting each node's
 * placement, running the factories for its components, building its children and lastly applying
 * its active flag. The factories sit in one process-wide map, so a type must be registered before
 * a template using it is instantiated.
 */
#include "engine/scene/scene_template.h"

#include <map>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Being a local static, the map exists by the first call, even one made while other globals are
// still being initialised. The transparent std::less<> lets Has look up a string_view without
// building a string.
std::map<std::string, ComponentFactory, std::less<>>& Factories() {
    static std::map<std::string, ComponentFactory, std::less<>> factories;
    return factories;
}

// False leaves `out` untouched, so the caller skips its setter and the transform keeps the value
// it had.
bool ReadVec3(const nlohmann::json& node, const char* key, glm::vec3& out) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    float v[3];
    if (!JsonFloats(*it, v, 3)) {
        LogBadJsonField(key, "should be three numbers within ±1e6");
        return false;
    }
    out = glm::vec3(v[0], v[1], v[2]);
    return true;
}

}  // namespace

void ComponentFactories::Register(std::string typeName, ComponentFactory factory) {
    // Registering a name again replaces the earlier factory.
    Factories()[std::move(typeName)] = std::move(factory);
}

bool ComponentFactories::Has(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

bool ComponentFactories::Build(GameObject& object, const nlohmann::json& block,
                               std::string_view where) {
    std::string type = JsonString(block, "type", "");
    auto it = Factories().find(type);
    if (it == Factories().end()) {
        Log::ErrorF("Template: unknown component type \"{}\" on {} in {}", type, object.Name(),
                    where);
        return false;
    }
    it->second(object, block);
    return true;
}

std::shared_ptr<SceneTemplate> SceneTemplate::Parse(std::string_view text, std::string source) {
    std::string why;
    nlohmann::json root = ParseJsonBounded(text, &why);
    if (root.is_discarded()) {
        Log::ErrorF("Template: {} is {}", source, why);
        return nullptr;
    }
    return FromJson(std::move(root), std::move(source));
}

std::shared_ptr<SceneTemplate> SceneTemplate::FromJson(nlohmann::json root, std::string source) {
    if (!root.is_object()) {
        Log::ErrorF("Template: {} does not hold an object", source);
        return nullptr;
    }
    auto t = std::make_shared<SceneTemplate>();
    // The source doubles as the fallback name, so it has to be read before the next line moves it
    // away.
    t->name = JsonString(root, "name", source);
    t->source = std::move(source);
    t->root = std::move(root);
    return t;
}

GameObject* SceneTemplate::Instantiate(Transform* parent) const {
    JsonSourceScope scope(source);
    // One budget is passed by reference through the whole recursion, so it counts objects across
    // all branches, and each Instantiate call starts afresh.
    int nodesLeft = MAX_NODES;
    return Build(root, parent, 0, nodesLeft);
}

GameObject* SceneTemplate::Build(const nlohmann::json& node, Transform* parent, int depth,
                                 int& nodesLeft) const {
    nodesLeft--;
    GameObject* obj = GameObject::Create(JsonString(node, "name", "GameObject"), parent);
    // A root always gets a layer, 0 if none is given; a child without the field keeps what Create
    // gave it.
    if (parent == nullptr || node.contains("layer")) obj->SetLayer(JsonInt(node, "layer", 0));
    Transform& t = obj->transform();
    glm::vec3 v;
    if (ReadVec3(node, "position", v)) t.SetLocalPosition(v);
    if (ReadVec3(node, "rotation", v)) t.SetLocalEulerAngles(v);
    if (ReadVec3(node, "scale", v)) t.SetLocalScale(v);
    // Children and components are built while active so that they see a complete object, then
    // the authored flag is applied.
    auto comps = node.find("components");
    if (comps != node.end() && comps->is_array())
        for (const auto& block : *comps)
            if (block.is_object()) ComponentFactories::Build(*obj, block, source);
    auto kids = node.find("children");
    if (kids != node.end() && kids->is_array() && !kids->empty()) {
        // The root has depth 0, so with MAX_DEPTH 32 a node at depth 31 still gets children, while
        // one at depth 32 is built without them.
        if (depth >= MAX_DEPTH) {
            Log::ErrorF("Template: {}: {} lies {} levels deep; its children are left out", source,
                        obj->Name(), depth);
        } else {
            for (const auto& child : *kids) {
                if (!child.is_object()) continue;
                // Tested before the call because Build takes its unit without checking. The root
                // uses the first of 20000, leaving 19999 for its descendants.
                if (nodesLeft <= 0) {
                    Log::ErrorF("Template: {} has more than {} objects; the rest are left out",
                                source, MAX_NODES);
                    break;
                }
                Build(child, &t, depth + 1, nodesLeft);
            }
        }
    }
    obj->SetActive(JsonBool(node, "active", true));
    return obj;
}

}  // namespace engine

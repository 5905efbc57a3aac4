#pragma once
// Scene-object templates ("prefabs"): a JSON node tree that is instantiated into live objects.
//
//   { "name": "Bus_1_4", "layer": 8, "active": true,
//     "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//     "components": [ { "type": "BoxCollider", "center": [0,0.5,0], "size": [1,1,2] } ],
//     "children": [ { "name": "Arrow", ... } ] }
//
// Every field is optional. Component blocks are built by factories registered by type name; the
// engine registers its own, the game registers its components at start-up. An unknown component
// type is logged and skipped, so a template with a typo still builds the rest.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

using ComponentFactory = std::function<void(GameObject&, const nlohmann::json& block)>;

class ComponentFactories {
public:
    static void Register(std::string typeName, ComponentFactory factory);
    static bool Has(std::string_view typeName);
    // Builds one component block on the object; false (and a logged error) for an unknown type.
    static bool Build(GameObject& object, const nlohmann::json& block, std::string_view where);
};

class SceneTemplate {
public:
    // Parses template text. Invalid JSON or a root that is no object gives nullptr and a logged
    // error naming `source`.
    static std::shared_ptr<SceneTemplate> Parse(std::string_view text, std::string source);
    static std::shared_ptr<SceneTemplate> FromJson(nlohmann::json root, std::string source);

    const std::string& Name() const { return name; }
    const std::string& Source() const { return source; }
    const nlohmann::json& Root() const { return root; }

    // Builds a live copy under `parent` (nullptr: a scene root), named as the template's root.
    GameObject* Instantiate(Transform* parent) const;

private:
    GameObject* Build(const nlohmann::json& node, Transform* parent) const;
    std::string name;
    std::string source;
    nlohmann::json root;
};

// Helpers for reading template and content JSON: a missing or malformed field gives the fallback.
float JsonFloat(const nlohmann::json& j, const char* key, float fallback);
int JsonInt(const nlohmann::json& j, const char* key, int fallback);
bool JsonBool(const nlohmann::json& j, const char* key, bool fallback);
std::string JsonString(const nlohmann::json& j, const char* key, const std::string& fallback);

}  // namespace engine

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
//
// Templates are outside input: the text is parsed within the bounds of json_fields.h, and the
// builder walks at most MAX_DEPTH levels of children and MAX_NODES objects (it recurses once per
// level; deeper children and objects past the count are logged and left out). Every field is read
// through the bounded readers, which name the template in their log lines.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/json_fields.h"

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
    // Levels of children below the root, and objects in one copy, that a template may have.
    static constexpr int MAX_DEPTH = 32;
    static constexpr int MAX_NODES = 20000;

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
    GameObject* Build(const nlohmann::json& node, Transform* parent, int depth,
                      int& nodesLeft) const;
    std::string name;
    std::string source;
    nlohmann::json root;
};

}  // namespace engine

#pragma once
// LevelMono: the component on every level object that carries the nodes the tutorial points at
// (GuideList, by index) and, for authoring, the buses that carry a bomb (BombList).
//
// Template block (paths are below the level object; a path that names nothing leaves its slot
// empty, so a tutorial marker can still be filled in by the layout file):
//   { "type": "LevelMono", "guide": ["Bus/Bus_1_4", ""], "guideSlots": 4, "bomb": ["Bus/B3"] }
// "guideSlots" gives the list its length when it has more slots than authored paths.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Transform;
}

namespace kerbside {

class LevelMono : public engine::Component {
public:
    std::vector<engine::Transform*> GuideList;
    std::vector<engine::Transform*> BombList;

    // Puts the node into slot `index`, only when the list has that slot.
    void AddGuide(int index, engine::Transform* node);
    // Index of the node in GuideList, or -1.
    int GuideIndexOf(const engine::Transform* node) const;
    // Index of the node in BombList, or -1.
    int BombIndexOf(const engine::Transform* node) const;
    // Gives GuideList at least `slots` slots.
    void EnsureGuideSlots(int slots);

    // Paths authored in the template, resolved against the object once its children exist.
    std::vector<std::string> guidePaths;
    std::vector<std::string> bombPaths;
    void ResolveAuthoredLists();

    // Registers the "LevelMono" template block (once at start-up; again is harmless).
    static void RegisterFactory();
};

}  // namespace kerbside

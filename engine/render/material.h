#pragma once
// Materials: how a surface looks. Kept as JSON under resources/ ("Material/BusRed"):
//
//   { "color": [1, 0.2, 0.2, 1] | "#FF3333",   base colour, multiplied by vertex colours
//     "texture": "Atlas/Lot/asphalt",          optional picture, multiplied in
//     "emission": [0.2, 0.1, 0] | "#331A00",   added light, not shaded
//     "transparent": false,                    drawn after the solid objects, back to front
//     "doubleSided": false, "lit": true,
//     "specular": 0.2, "rim": 0.25 }           the toy highlight and edge light
//
// Every field is optional. A field of the wrong type is logged and keeps its default; a missing
// or unreadable file gives the default material (plain white), so bad content never stops a
// frame.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/image.h"

namespace engine {

// A cut at a world height (set by code; the city reveals its buildings with it): Below draws only
// what lies under `cutHeight`, Above only what lies over it, and both light a thin seam at the
// cut. Materials with different cuts never share a draw.
enum class CutMode { None, Below, Above };

struct Material {
    std::string name;
    glm::vec4 color{1.f};
    std::string texturePath;
    std::shared_ptr<const Image> texture;  // null: none
    glm::vec3 emission{0.f};
    bool transparent = false;
    bool doubleSided = false;
    bool lit = true;
    float specular = 0.2f;
    float rim = 0.25f;
    CutMode cut = CutMode::None;
    float cutHeight = 0.f;

    uint64_t id = NextId();
    static uint64_t NextId();
};

using MaterialPtr = std::shared_ptr<const Material>;

class Materials {
public:
    // Reads a material from JSON text; `source` names it in log lines. Never fails: bad fields
    // keep their defaults (logged). Textures are looked up in the resource store.
    static Material Parse(std::string_view text, const std::string& source);
    static Material FromJson(const nlohmann::json& block, const std::string& source);
    // The material at a resource path, loaded once and cached; the default material (logged)
    // when the file is missing.
    static MaterialPtr Load(std::string_view path);
    // Code-built materials under a name that Load finds before looking at files.
    static void Register(const std::string& path, MaterialPtr material);
    static MaterialPtr Default();
    static void ClearCache();
};

// Reads "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1; false for anything else.
bool ParseColor(const nlohmann::json& value, glm::vec4& out);

}  // namespace engine

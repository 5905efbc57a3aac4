#pragma once
// The figures and hazards of the level scene, built by code: passengers, patients, the rich man,
// the helicopter, barriers, the bomb, emoji bubbles and the glyphs of the floating numbers.
// RegisterFigureMeshes puts every mesh into engine::Meshes under the names the templates in
// resources/Prefab/{People,Particle,Barrier} use, and registers the game's template blocks for
// these objects ("NumberLabel", "BarrierMono", "RichManMono", "FxCostProxy").
//
// NumberLabel draws a short text of digits and a few signs ("-", ":", "+") as a row of 3D glyph
// meshes, so countdowns and damage numbers stand in the world next to what they count.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace kerbside {

// Registers every figure mesh and the figure template blocks. Calling again is harmless.
void RegisterFigureMeshes();

// The mesh name of a glyph ("Glyph_7", "Glyph_minus"); empty for a character without one.
std::string GlyphMeshName(char c);

class NumberLabel : public engine::Component {
public:
    void SetText(std::string_view value);
    const std::string& GetText() const { return text; }

    float glyphWidth = 0.32f;  // advance per character, local units
    glm::vec4 color{1.f};
    std::string material = "Material/Figure/label";

private:
    void Rebuild();
    std::string text;
    std::vector<engine::ObjectRef> glyphs;
};

}  // namespace kerbside

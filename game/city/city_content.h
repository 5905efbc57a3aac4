#pragma once
// The city's own content, built in code: the pieces every building scene shares (the flying
// hammer, the dancers, the reveal plane, the effects' materials), each landmark's meshes (its
// finished model, its scaffold, its ground), and the piggy bank's pig, pieces, coins and hammer.
// The scene templates under Prefab/Building and Prefab/Particle/BuildItem name these meshes;
// tools/citygen writes the templates.
//
// A landmark's meshes are built the first time its building is shown, so start-up builds only the
// building under construction. Registering again is harmless.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace kerbside {

// The template blocks the city's scenes use and the shared pieces.
void RegisterCityContent();
// The meshes of building `id`'s landmark (and the room decorations round it).
void RegisterBuildingContent(int id);
void RegisterPiggyBankContent();
// Everything above for every landmark (tests and tools).
void RegisterAllCityContent();

namespace city {
// Mesh names of a landmark (1..8): "City/Landmark_N", "City/Scaffold_N", "City/Ground_N".
std::string LandmarkMesh(int landmark);
std::string ScaffoldMesh(int landmark);
std::string GroundMesh(int landmark);
// The dancer's body in one of the bus colours (1..11).
std::string DancerBodyMesh(int color);

engine::Mesh BuildScaffold(int landmark);
engine::Mesh BuildGround(int landmark);
// The lawn and the round rug the piggy bank stands on.
engine::Mesh BuildPigGround();

// A loose piece of the piggy bank: where it sits in the whole pig (the pig's own frame, its feet
// on y = 0, its snout towards -z), the box its collider and its mesh fill, and its mesh.
struct PigPiece {
    std::string name;
    glm::vec3 position;
    glm::vec3 size;
    std::string mesh;
};
// The shell, snout, ears and legs the pig breaks into, then the coins it held.
const std::vector<PigPiece>& PigPieces();
// The pig's meshes: "City/Pig", its pieces' and "City/BigHammer".
void RegisterPigMeshes();
}  // namespace city

}  // namespace kerbside

#pragma once
// Draws a mesh with a material where its object stands. The scene pass (SubmitScene) walks every
// live MeshRenderer, so game code only attaches one and sets its mesh and material.
//
// Template block:  { "type": "MeshRenderer", "mesh": "Bus1_6", "material": "Material/Bus+Man/03",
//                    "tint": "#FFFFFF", "shadow": true }
// Meshes are looked up by name in the mesh registry (code-built meshes registered at start-up,
// most as builders that run when the mesh is first asked for);
// materials through Materials::Load.
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class Renderer;
class Scene;

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    MaterialPtr material;     // null: the default material
    glm::vec4 tint{1.f};      // multiplied into the material colour
    bool castShadow = false;  // a soft blob on the ground under the object

    void Set(MeshPtr newMesh, MaterialPtr newMaterial) {
        mesh = std::move(newMesh);
        material = std::move(newMaterial);
    }
};

// Named meshes shared by every object that draws them ("Bus1_6", "Bus1_6_open", "Man").
class Meshes {
public:
    static void Register(const std::string& name, MeshPtr mesh);
    // Named after `name`, its bounds recomputed, kept at its own size (see Mesh::ShrinkToFit).
    static void Register(const std::string& name, Mesh mesh);
    // Built the first time it is asked for and kept from then on: a mesh that nothing shows in
    // a run (the city's buildings during a level, the bus kinds a level has none of) is never
    // made. Has() is true for it at once; the built mesh is finished as the one above.
    static void Register(const std::string& name, std::function<Mesh()> build);
    // nullptr (and one logged error per name) when nothing is registered under the name.
    static MeshPtr Get(std::string_view name);
    static bool Has(std::string_view name);
    static void Clear();
};

// Submits every active, enabled MeshRenderer of the scene with a mesh, and the live particles
// of every active ParticleSystem.
void SubmitScene(const Scene& scene, Renderer& renderer);

// Registers the "MeshRenderer" template block with the component factories.
void RegisterRenderFactories();

}  // namespace engine

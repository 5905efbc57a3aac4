#pragma once
// A small parking lot built from procedural meshes: grass, roads, the asphalt lot with painted
// bays and kerbs, buses of the three lengths in the twelve body colours, a queue of passengers,
// trees and houses. Everything is submitted as plain draw items, so the same scene serves the
// picture and a look at how it batches.
#include <deque>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"

namespace renderdemo {

class LotScene {
public:
    LotScene();
    // Submits every object of the lot (the renderer must be inside BeginFrame).
    void Submit(engine::Renderer& renderer) const;
    // The camera the game uses on a 9:16 screen: above the player's side, looking down ~60 degrees.
    engine::FrameSettings Frame(float aspect) const;

private:
    struct Object {
        const engine::Mesh* mesh;
        const engine::Material* material;
        glm::mat4 model;
        glm::vec4 tint;
        bool shadow;
    };
    void Add(const engine::Mesh& mesh, const engine::Material& material, const glm::mat4& model,
             glm::vec4 tint = glm::vec4(1.f), bool shadow = false);
    void BuildGround();
    void BuildBuses();
    void BuildPassengers();
    void BuildSurroundings();

    std::deque<engine::Mesh> meshes;  // a deque: objects keep pointers into it
    std::deque<engine::Material> materials;
    std::vector<Object> objects;
    std::vector<engine::Billboard> sparkles;
};

}  // namespace renderdemo

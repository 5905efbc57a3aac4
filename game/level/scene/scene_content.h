#pragma once
// The level scene's own content, built in code at start-up: the twelve bus and passenger
// materials ("Material/Bus+Man/00".."11"; "00" is also the hidden bus look), the meshes of the
// room (ground, roads, kerbs, spot paint, trees, lamp posts), the buses' and the figures' meshes,
// the city's advert television, and the "LevelMono" template block. Safe to call more than once.
#include <glm/glm.hpp>

#include <string_view>

namespace engine {
class Transform;
}

namespace kerbside {

void RegisterSceneContent();
// The meshes of the rooms of buildings 2 and up (their grounds, edges and decorations), once:
// a second call finds them registered and builds nothing.
void RegisterRoomThemeMeshes();

// Body colour of a ColorEnum value (0..11); grey for anything else.
glm::vec4 SceneColor(int color);

// The level scene's camera: creates "Main Camera" (perspective, looking at the lot from the
// player's side and above) when the scene has no main camera yet. Call before CameraViewMgr.Init.
void EnsureMainCamera();

// Sets a label of the scene: the engine::Text on the node (the value tests and the interface
// read) and, when the node carries one, its 3D NumberLabel. Nothing for a missing node.
void SetSceneLabel(engine::Transform* node, std::string_view text);

}  // namespace kerbside

#pragma once
// The small shapes the city's meshes are put together from, on top of the engine's mesh builder:
// colours from hex text, placements, cones and frusta with flat facets, gable roofs, domes, rings
// of windows. Internal to game/city.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

namespace kerbside::city {

using engine::Mesh;
using engine::MeshBuilder;

glm::vec4 Hex(const char* text);
// A placement at (x, y, z), turned by `yawDegrees` about the vertical.
glm::mat4 At(float x, float y, float z, float yawDegrees = 0.f);
glm::mat4 At(const glm::vec3& p, float yawDegrees = 0.f);
// A placement scaled after it is moved and turned.
glm::mat4 Scaled(const glm::mat4& at, const glm::vec3& scale);

// An upright frustum standing on y = 0: radius r0 at the foot, r1 at the top (0: a cone), flat
// faces; the top is capped when r1 > 0.
Mesh Frustum(float r0, float r1, float height, int segments, const glm::vec4& color);
Mesh Cone(float radius, float height, int segments, const glm::vec4& color);
// The top half of a sphere standing on y = 0.
Mesh Dome(float radius, int rings, int segments, const glm::vec4& color);
// A gable roof over a width (x) x depth (z) footprint, ridge along x, standing on y = 0.
Mesh GableRoof(float width, float depth, float rise, const glm::vec4& color);
// A hipped (pyramid-like) roof: four sloped faces from a w x d rectangle to a ridge of `ridge`
// length along x, standing on y = 0.
Mesh HipRoof(float width, float depth, float rise, float ridge, const glm::vec4& color);
// Panes on the -z face of a box of `width` (x) centred at x = 0, in columns x rows between
// heights y0 and y1, at depth z.
Mesh PaneGrid(float width, float y0, float y1, float z, int columns, int rows,
              const glm::vec2& pane, const glm::vec4& color);
// A thin upright ring (a band round a cylinder), standing on y = 0.
Mesh Band(float radius, float height, int segments, const glm::vec4& color);

}  // namespace kerbside::city

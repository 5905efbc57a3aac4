#pragma once
// Cameras: a component on a scene object that looks along the object's +z (left-handed world,
// +y up). It gives the renderer its view and projection matrices and converts between world,
// viewport and screen points.
//
// Coordinate spaces, used the same way by input, taps and the interface:
// - screen: pixels of the whole screen, origin at the bottom-left corner, x right, y up;
// - viewport: the camera's own rectangle, (0,0) bottom-left to (1,1) top-right;
// - the z of a screen or viewport point is a distance in world units in front of the camera
//   (along its forward axis).
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

// The size of the drawing surface in pixels. The window sets it when it opens or resizes;
// headless runs keep the phone-shaped default.
class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 pixel are raised to 1 so no division by zero can follow.
    static void SetSize(int width, int height);
    static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }

    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;
};

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle in normalised viewport units.
struct ViewRect {
    float x = 0.f;
    float y = 0.f;
    float width = 1.f;
    float height = 1.f;
};

class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };

    Projection projection = Projection::Perspective;
    float fieldOfView = 60.f;      // vertical, degrees
    float orthographicSize = 5.f;  // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000.f;
    ViewRect viewport;    // where on the screen the camera draws
    float depth = 0.f;    // cameras draw in ascending depth
    bool isMain = false;  // the game's main camera (see Main)
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.f};
    unsigned cullingMask = 0xffffffffu;  // layers this camera draws

    // The first active, enabled camera marked isMain; nullptr when none is on.
    static Camera* Main();

    bool Orthographic() const { return projection == Projection::Orthographic; }
    // Width / height of the camera's rectangle on the screen, unless an aspect was forced.
    float Aspect() const;
    void SetAspectOverride(float aspect) { aspectOverride = aspect; }
    void ClearAspectOverride() { aspectOverride = 0.f; }

    // The camera's rectangle in screen pixels: x, y (bottom-left), width, height.
    glm::vec4 PixelRect() const;

    // World to view space (+z in front of the camera). Scale of the camera object is ignored.
    glm::mat4 ViewMatrix() const;
    // View space to clip space, OpenGL depth range (-1..1).
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // The ray from the near plane through the point (a screen point's z is ignored).
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

private:
    float aspectOverride = 0.f;
};

// Lets scene templates carry a "Camera" block:
//   { "type": "Camera", "projection": "perspective" | "orthographic", "fov": 60,
//     "orthographicSize": 5, "near": 0.3, "far": 1000, "viewport": [x, y, w, h],
//     "depth": 0, "main": true, "clear": [r, g, b, a] }
void RegisterCameraComponents();

}  // namespace engine

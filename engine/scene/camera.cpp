/*
 * Turns a camera component's settings and its object's placement into view and projection
 * matrices, point conversions and picking rays. The screen size is shared state for the whole
 * program: PixelRect scales the camera's viewport by it, and Aspect, the projection and the screen
 * conversions build on that rectangle, so a resize takes effect on the next call with nothing
 * cached. World to screen goes through viewport space, and the way back mirrors it step by step.
 * The registered factory fills a camera from a template's JSON block.
 */
#include "engine/scene/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"

namespace engine {
namespace {

int g_screenWidth = Screen::DEFAULT_WIDTH;
int g_screenHeight = Screen::DEFAULT_HEIGHT;

// The camera's placement without scale: a scaled camera object must not skew the view.
glm::mat4 CameraToWorld(const Transform& t) {
    // The cast gives a pure rotation; its fourth column is then replaced by the position, so the
    // transform's scale never enters.
    glm::mat4 m = glm::mat4_cast(t.Rotation());
    m[3] = glm::vec4(t.Position(), 1.f);
    return m;
}

}  // namespace

int Screen::Width() {
    return g_screenWidth;
}
int Screen::Height() {
    return g_screenHeight;
}
void Screen::SetSize(int width, int height) {
    g_screenWidth = width < 1 ? 1 : width;
    g_screenHeight = height < 1 ? 1 : height;
}

// With several cameras marked main, the first in the scene's list that is active, enabled and not
// pending destruction wins. Callers must handle nullptr.
Camera* Camera::Main() {
    // Asked every frame: the list keeps its storage, so the asking allocates nothing.
    static std::vector<Camera*> cameras;
    Scene::Get().FindComponents(cameras);
    for (Camera* c : cameras)
        if (c->isMain && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::Aspect() const {
    // Zero or a negative override means none is set. Otherwise a full viewport on a 1080 by 1920
    // screen gives 0.5625, and a rectangle without height gives 1 instead of a division by zero.
    if (aspectOverride > 0.f) return aspectOverride;
    glm::vec4 r = PixelRect();
    return r.w > 0.f ? r.z / r.w : 1.f;
}

glm::vec4 Camera::PixelRect() const {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    // In the result z is the width and w the height: a viewport of x 0.5, y 0, width 0.5, height 1
    // on 1080 by 1920 gives (540, 0, 540, 1920).
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

glm::mat4 Camera::ViewMatrix() const {
    return glm::inverse(CameraToWorld(transform()));
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    // Near and far are forced apart and above zero, since the matrices divide by their difference.
    // Near 0 with far 0 becomes 0.0001 and 0.0011.
    float nearZ = nearClip > 1e-4f ? nearClip : 1e-4f;
    float farZ = farClip > nearZ + 1e-3f ? farClip : nearZ + 1e-3f;
    if (Orthographic()) {
        float halfH = orthographicSize;
        float halfW = halfH * aspect;
        return glm::orthoLH_NO(-halfW, halfW, -halfH, halfH, nearZ, farZ);
    }
    // At 180 degrees the tangent of the half angle has no finite value, so the angle stops short
    // of it. ViewportToWorldPoint uses the same limits, which keeps the two directions matched.
    float fov = std::clamp(fieldOfView, 1e-3f, 179.f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearZ, farZ);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
    glm::vec4 clip = ProjectionMatrix() * view;
    float w = clip.w;
    if (std::abs(w) < 1e-12f) w = w < 0.f ? -1e-12f : 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    // Point in view space at depth v.z, found through the inverse projection of the near and far
    // points of that viewport position.
    glm::vec2 ndc(v.x * 2.f - 1.f, v.y * 2.f - 1.f);
    glm::vec3 viewPoint;
    if (Orthographic()) {
        float halfH = orthographicSize;
        float halfW = halfH * Aspect();
        viewPoint = {ndc.x * halfW, ndc.y * halfH, v.z};
    } else {
        // At depth z the visible half height is tan(fov / 2) * z. With 90 degrees, aspect 1 and z
        // 2, viewport x 0.75 is ndc 0.5 and lands 1 unit right of the axis. At z 0 each viewport
        // point falls on the camera itself.
        float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.f)) * 0.5f);
        viewPoint = {ndc.x * tanHalf * Aspect() * v.z, ndc.y * tanHalf * v.z, v.z};
    }
    return glm::vec3(CameraToWorld(transform()) * glm::vec4(viewPoint, 1.f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    glm::vec4 r = PixelRect();
    float w = r.z > 0.f ? r.z : 1.f;
    float h = r.w > 0.f ? r.w : 1.f;
    return {(s.x - r.x) / w, (s.y - r.y) / h, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    glm::vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& v) const {
    glm::vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClip});
    glm::vec3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClip + 1.f});
    Ray ray;
    ray.origin = nearPoint;
    glm::vec3 d = farPoint - nearPoint;
    float len = glm::length(d);
    // At a very large near distance adding 1 can be lost to float rounding, leaving both points
    // equal; the forward axis then stands in for the direction.
    ray.direction = len > 1e-12f ? d / len : transform().Forward();
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0.f});
    return ViewportPointToRay({v.x, v.y});
}

void RegisterCameraComponents() {
    ComponentFactories::Register("Camera", [](GameObject& object, const nlohmann::json& block) {
        // AddComponent has already run Awake and, on an active object, OnEnable, so both see the
        // default settings and not the block's values.
        Camera* c = object.AddComponent<Camera>();
        std::string projection = JsonString(block, "projection", "perspective");
        c->projection = projection == "orthographic" ? Camera::Projection::Orthographic
                                                     : Camera::Projection::Perspective;
        c->fieldOfView = JsonFloat(block, "fov", c->fieldOfView);
        c->orthographicSize = JsonFloat(block, "orthographicSize", c->orthographicSize);
        c->nearClip = JsonFloat(block, "near", c->nearClip);
        c->farClip = JsonFloat(block, "far", c->farClip);
        c->depth = JsonFloat(block, "depth", c->depth);
        c->isMain = JsonBool(block, "main", c->isMain);
        auto clear = block.find("clear");
        if (clear != block.end() && clear->is_array() &&
            (clear->size() == 3 || clear->size() == 4)) {
            // Starting from the current colour lets a three-number array keep the default alpha,
            // and an entry that is not a number keeps its channel.
            glm::vec4 color = c->clearColor;
            for (size_t i = 0; i < clear->size(); ++i)
                if ((*clear)[i].is_number()) color[static_cast<int>(i)] = (*clear)[i].get<float>();
            c->clearColor = color;
        }
        auto vp = block.find("viewport");
        if (vp != block.end() && vp->is_array() && vp->size() == 4) {
            float v[4] = {0, 0, 1, 1};
            for (size_t i = 0; i < 4; ++i) JsonToFloat((*vp)[i], v[i]);
            c->viewport = {v[0], v[1], v[2], v[3]};
        }
    });
}

}  // namespace engine

#pragma once
// Template support for the interface: registers the component blocks window templates use
// ("RectTransform", "Canvas", "Image", "Text", "Button", "CanvasGroup", "RectMask2D", "ScrollRect",
// "VerticalLayoutGroup", "HorizontalLayoutGroup", "GridLayoutGroup", "HollowOut",
// "WorldFollower"). Call once at start-up (calling again is harmless).
//
// Vectors are JSON arrays; colours are read by JsonColor (engine/scene/json_fields.h); enums are
// their names ("Sliced", "MiddleCenter", "Outline"); an image's kind is "imageType", since "type"
// names the block. A bad value logs and keeps the default.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

void RegisterUiComponentFactories();

glm::vec2 JsonVec2(const nlohmann::json& j, const char* key, const glm::vec2& fallback);
glm::vec4 JsonVec4(const nlohmann::json& j, const char* key, const glm::vec4& fallback);

}  // namespace engine

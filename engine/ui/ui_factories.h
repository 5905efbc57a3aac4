#pragma once
// Template support for the interface: registers the component blocks window templates use
// ("RectTransform", "Canvas", "Image", "Text", "Button", "CanvasGroup", "RectMask2D", "ScrollRect",
// "VerticalLayoutGroup", "HorizontalLayoutGroup", "GridLayoutGroup", "HollowOut",
// "WorldFollower"). Call once at start-up (calling again is harmless).
//
// Vectors are JSON arrays; colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1; enums are
// their names ("Sliced", "MiddleCenter", "Outline"); an image's kind is "imageType", since "type"
// names the block. A bad value logs and keeps the default.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

void RegisterUiComponentFactories();

glm::vec4 JsonColor(const nlohmann::json& j, const char* key, const glm::vec4& fallback);
glm::vec2 JsonVec2(const nlohmann::json& j, const char* key, const glm::vec2& fallback);
glm::vec4 JsonVec4(const nlohmann::json& j, const char* key, const glm::vec4& fallback);
// "#RRGGBB" / "#RRGGBBAA" → colour; false when the text is not one.
bool ParseHexColor(const std::string& text, glm::vec4& out);

}  // namespace engine

#pragma once
// An image on an interface node: a sprite (or plain colour) drawn simple, 9-sliced or filled,
// tinted by its colour and faded by the groups above it.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Horizontal: Left 0 / Right 1. Vertical: Bottom 0 / Top 1. Radial: Bottom 0, Right 1, Top 2,
// Left 3.
enum class FillOrigin { Start = 0, End = 1, Top = 2, Left = 3 };

class UiImage : public Graphic {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.f;
    bool preserveAspect = false;
    // Covers the whole rect without stretching the sprite: the sprite's overhang on one axis is
    // cut away (its middle shows). For backgrounds on screens of another shape. Simple images only.
    bool envelopeAspect = false;
    // Which part of the sprite stays in view when envelopeAspect cuts it: (0.5, 0.5) the middle,
    // (0.5, 0) the bottom edge, (0, 1) the top-left corner.
    glm::vec2 envelopeAnchor{0.5f};
    // 9-slice borders in sprite pixels: left, bottom, right, top.
    glm::vec4 border{0.f};
    // Sprite pixels per canvas unit for the slice borders (2: borders drawn at half size).
    float pixelsPerUnitMultiplier = 1.f;

    void SetSprite(std::shared_ptr<const Image> sprite, std::string name = {});
    // Loads "Atlas/<atlas>/<name>"; a missing picture logs and leaves a plain tinted rectangle.
    bool SetSprite(std::string_view atlas, std::string_view name);
    const std::shared_ptr<const Image>& Sprite() const { return sprite; }
    const std::string& SpriteName() const { return spriteName; }
    void SetFillAmount(float amount) { fillAmount = glm::clamp(amount, 0.f, 1.f); }
    // Sets the node's size to the sprite's size in canvas units.
    void SetNativeSize();

    void Populate(const RectTransform& rect, UiDrawContext& context) override;

private:
    void PopulateSliced(const RectTransform& rect, UiDrawContext& context, UiRect r);
    void PopulateRadial(const RectTransform& rect, UiDrawContext& context, UiRect r);

    std::shared_ptr<const Image> sprite;
    std::string spriteName;
};

}  // namespace engine

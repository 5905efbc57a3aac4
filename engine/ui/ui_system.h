#pragma once
// The interface as a whole: lays out every canvas for the screen, builds the draw list, and turns
// pointer events into presses, clicks and drags on the widgets.
//
// Each frame: Update(dt) (layout, scroll views), then BuildDrawList. Pointer events may come at
// any time between frames; they use the layout of the last pass.
//
// Hit testing: the topmost graphic under the point wins (draw order, reversed). Graphics below a
// group that does not block raycasts are skipped, as are parts clipped away by a mask. The tap
// then goes to the first press handler up the hierarchy from that graphic; a handler that is not
// interactable swallows it (nothing behind it is tapped). A drag goes to the innermost drag
// handler up the hierarchy that follows the finger's first movement (a sideways pager inside a
// vertical list), or to the innermost one when none does.
#include <glm/glm.hpp>

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"

namespace engine {

class Graphic;
class PointerTarget;
class RectTransform;

class UiSystem {
public:
    static UiSystem& Get();

    void SetScreenSize(int width, int height);
    glm::ivec2 ScreenSize() const { return screen; }

    // Lays out every canvas and advances scroll views by `unscaledDt`.
    void Update(float unscaledDt);
    // Lays out at once (after building or changing nodes outside the frame, in tests).
    void ForceLayout();
    // Lays out and fills the list for the current screen. Given the node of something that hides
    // the whole screen (a splash), nothing drawn before its first graphic is listed: none of it
    // could show, and its pictures and labels need not be made.
    void BuildDrawList(DrawList& out, const Transform* coveredBy = nullptr);

    // The topmost graphic that takes taps at the point, or nullptr.
    Graphic* Raycast(glm::vec2 screen) const;
    // The same among the graphics at or below `root` only (one canvas's own hit test).
    Graphic* RaycastWithin(glm::vec2 screen, const Transform* root) const;
    // The pointer is over the interface: the scene ignores taps there.
    bool IsPointerOverUi(glm::vec2 screen) const { return Raycast(screen) != nullptr; }

    // Pointer input in screen pixels (one pointer: the first finger or the mouse).
    void PointerDown(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    // A whole tap: down and up at the same point.
    void Tap(glm::vec2 screen);
    bool IsPointerDown() const { return down; }

    // Movement (pixels) after which a press becomes a drag.
    float dragThreshold = 12.f;

    // Forgets the pointer state and layout results (tests).
    void Reset();

private:
    UiSystem() = default;
    struct Entry {
        Graphic* graphic;
        RectTransform* rect;
        ObjectRef object;
        ClipRect clip;
        float alpha;
        float canvasScale;
        bool raycastable;
    };
    struct LayoutState {
        ClipRect clip;
        float alpha = 1.f;
        bool blocks = true;
        float canvasScale = 1.f;
    };
    void Layout();
    void LayoutNode(Transform& node, const struct UiRect& parentRect,
                    const glm::mat3& parentToScreen, LayoutState state);
    PointerTarget* FindTarget(const Graphic* hit, bool press) const;
    // The drag handlers from the graphic up, innermost first, that take events now.
    void FindDragCandidates(const Graphic* hit);
    // Picks the candidate for a drag whose first movement is `delta`.
    void ChooseDragTarget(glm::vec2 delta);

    glm::ivec2 screen{1080, 1920};
    std::vector<Entry> entries;
    bool down = false;
    bool dragging = false;
    glm::vec2 downPoint{0.f};
    ObjectRef pressObject, dragObject;
    PointerTarget* pressTarget = nullptr;
    PointerTarget* dragTarget = nullptr;
    struct Candidate {
        PointerTarget* target;
        ObjectRef object;
    };
    std::vector<Candidate> dragCandidates;
};

}  // namespace engine

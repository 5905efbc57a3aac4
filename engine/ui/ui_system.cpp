/*
 * Lays out the interface tree, produces its draw list and routes pointer input. Layout walks the
 * root canvases and records each visible graphic in entries, in drawing order, with its clip,
 * opacity and raycast state. BuildDrawList reads that list forwards to paint, and raycasts read it
 * backwards to find the topmost hit. Pointer calls work on the entries of the latest layout, so
 * one has to run before input can hit anything. A press is followed from PointerDown through
 * PointerMove to PointerUp, which ends as a click or a drag.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hollow_out.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

// glm matrices are indexed by column, so the offset goes into the third column.
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.f);
    m[2] = glm::vec3(t, 1.f);
    return m;
}

// Scales first, then rotates counter-clockwise in a space where y runs up. The columns are the
// rotated x and y axes, each multiplied by its scale.
glm::mat3 RotateScale(float degrees, glm::vec2 s) {
    float a = glm::radians(degrees);
    float c = std::cos(a), sn = std::sin(a);
    glm::mat3 m(1.f);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0.f);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0.f);
    return m;
}

// The upright box round the four corners. A rotated mask therefore clips to its bounding box: a
// 100 x 100 square turned by 45 degrees clips to about 141 x 141.
ClipRect ScreenBounds(const RectTransform& rt) {
    glm::vec2 c[4];
    rt.ScreenCorners(c);
    ClipRect r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto& p : c) {
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
    return r;
}

}  // namespace

UiSystem& UiSystem::Get() {
    // Allocated and not deleted, so it outlives the destructors of static objects at exit.
    static UiSystem* instance = new UiSystem();
    return *instance;
}

// At least 1 x 1, so a window reporting 0 still gives the layout a size to work with.
void UiSystem::SetScreenSize(int width, int height) {
    screen = glm::ivec2(std::max(1, width), std::max(1, height));
}

// Forgets a press or drag in progress without calling its target: no release, cancel or end of
// drag is sent.
void UiSystem::Reset() {
    entries.clear();
    down = dragging = false;
    pressTarget = dragTarget = nullptr;
    pressObject = dragObject = ObjectRef();
    dragCandidates.clear();
}

void UiSystem::Update(float unscaledDt) {
    // Runs before the scroll views tick, so they work with this frame's rectangles.
    Layout();
    for (ScrollRect* s : Scene::Get().FindComponents<ScrollRect>())
        if (s->IsActiveAndEnabled()) s->Tick(unscaledDt);
}

void UiSystem::ForceLayout() {
    Layout();
}

void UiSystem::Layout() {
    entries.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : Scene::Get().FindComponents<Canvas>())
        if (c->IsActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
    // A stable sort keeps canvases of equal order in the order the scene returned them, so they do
    // not swap places between frames.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    glm::vec2 size(screen);
    for (Canvas* canvas : roots) {
        float s = canvas->ScaleFactorFor(size);
        canvas->SetScaleFactor(s);
        // Canvas space: y up, origin bottom-left, in reference units.
        glm::mat3 toScreen(1.f);
        // Scales and flips y: at scale 2 on a screen 1080 high, canvas point (10, 20) lands on
        // pixel (20, 1040).
        toScreen[0] = glm::vec3(s, 0.f, 0.f);
        toScreen[1] = glm::vec3(0.f, -s, 0.f);
        toScreen[2] = glm::vec3(0.f, size.y, 1.f);
        // Dividing by the scale gives the screen's size in canvas units: 1920 x 1080 at scale 2 is
        // 960 x 540.
        UiRect rootRect{{0.f, 0.f}, size / s};
        LayoutState state;
        state.canvasScale = s;
        state.clip = ClipRect{0.f, 0.f, size.x, size.y};
        // The canvas node itself covers the screen.
        GameObject& go = canvas->gameObject();
        RectTransform* rt = go.GetOrAddComponent<RectTransform>();
        rt->SetStretch();
        rt->SetLayoutResult(rootRect, toScreen);
        if (auto* g = go.GetComponent<CanvasGroup>(); g && g->Enabled()) {
            state.alpha *= g->alpha;
            state.blocks = state.blocks && g->blocksRaycasts;
        }
        // One graphic per node, as in every interface kit.
        if (Graphic* g = go.GetComponent<Graphic>(); g && g->Enabled())
            entries.push_back({g, rt, ObjectRef(&go), state.clip, state.alpha, s, state.blocks});
        std::vector<Transform*> children = go.transform().Children();
        // Nested canvases are ordered among their siblings only, and a child without a canvas
        // counts as 0. Orders none, 5, none, -1 are drawn as -1, none, none, 5.
        std::stable_sort(children.begin(), children.end(), [](Transform* a, Transform* b) {
            auto* ca = a->gameObject().GetComponent<Canvas>();
            auto* cb = b->gameObject().GetComponent<Canvas>();
            return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
        });
        for (Transform* child : children) LayoutNode(*child, rootRect, toScreen, state);
    }
}

// Places one node, records its graphic, then recurses. The state comes by value, so the opacity,
// clip and blocking a node changes reach its descendants but not its siblings. An inactive node
// ends the walk for its whole subtree.
void UiSystem::LayoutNode(Transform& node, const UiRect& parentRect,
                          const glm::mat3& parentToScreen, LayoutState state) {
    GameObject& go = node.gameObject();
    if (!go.ActiveSelf() || go.PendingDestroy()) return;
    RectTransform* rt = go.GetOrAddComponent<RectTransform>();
    // Follow and Fit are handed the RectTransform before Resolve reads it, so what they change
    // counts in this same pass.
    if (auto* follower = go.GetComponent<WorldFollower>(); follower && follower->Enabled())
        follower->Follow(*rt, parentRect, parentToScreen);
    LayoutGroup* group = go.GetComponent<LayoutGroup>();
    if (group && group->Enabled()) group->Fit(*rt, parentRect);

    glm::vec2 pivotPos, size;
    rt->Resolve(parentRect, pivotPos, size);
    // The pivot is the local origin: a 100 x 40 node with a middle pivot spans (-50, -20) to (50,
    // 20). That is why rotation and scale turn about the pivot.
    UiRect rect{-rt->pivot * size, (glm::vec2(1.f) - rt->pivot) * size};
    glm::vec3 lp = node.LocalPosition(), ls = node.LocalScale();
    glm::mat3 toScreen = parentToScreen * Translate(pivotPos + glm::vec2(lp.x, lp.y)) *
                         RotateScale(node.LocalEulerAngles().z, {ls.x, ls.y});
    rt->SetLayoutResult(rect, toScreen);
    // Needs this node's result to be set already, and has to come before the recursion so that the
    // children resolve with the places it gives them.
    if (group && group->Enabled()) group->Arrange(*rt);

    // Applied before the graphic is recorded, so a group affects its own node too. Opacities
    // multiply, 0.5 inside 0.5 giving 0.25, and once a group stops blocking raycasts no group
    // below can turn it back on.
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->Enabled()) {
        state.alpha *= glm::clamp(g->alpha, 0.f, 1.f);
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    bool hidden = false;
    if (auto* follower = go.GetComponent<WorldFollower>(); follower && follower->Enabled())
        hidden = follower->IsBehindCamera();
    if (!hidden) {
        if (Graphic* g = go.GetComponent<Graphic>(); g && g->Enabled())
            entries.push_back(
                {g, rt, ObjectRef(&go), state.clip, state.alpha, state.canvasScale, state.blocks});
    }
    // Set after the node's own entry, so the mask cuts its children but not its own graphic.
    // Nested masks intersect.
    if (go.GetComponent<RectMask2D>()) state.clip = state.clip.Intersect(ScreenBounds(*rt));
    // Children of a follower behind the camera get no entries either, so they are neither drawn
    // nor hit.
    if (hidden) return;
    std::vector<Transform*> children = node.Children();
    std::stable_sort(children.begin(), children.end(), [](Transform* a, Transform* b) {
        auto* ca = a->gameObject().GetComponent<Canvas>();
        auto* cb = b->gameObject().GetComponent<Canvas>();
        return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
    });
    for (Transform* child : children) LayoutNode(*child, rect, toScreen, state);
}

// Lays out again, so changes made since Update are drawn at once.
void UiSystem::BuildDrawList(DrawList& out, const Transform* coveredBy) {
    Layout();
    out.Clear();
    out.screenWidth = screen.x;
    out.screenHeight = screen.y;
    size_t first = 0;
    // Skips what lies beneath a covering subtree. With entries hud, hud, window, toast and the
    // window as cover, drawing starts at index 2 and the toast still shows. If no entry belongs to
    // the cover, everything is drawn.
    if (coveredBy) {
        while (first < entries.size() && !entries[first].graphic->transform().IsChildOf(coveredBy))
            ++first;
        if (first == entries.size()) first = 0;
    }
    for (size_t i = first; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.alpha <= 0.f || e.clip.Empty()) continue;
        UiDrawContext ctx;
        ctx.list = &out;
        ctx.clip = e.clip;
        ctx.alpha = e.alpha;
        ctx.canvasScale = e.canvasScale;
        // Marks where this graphic's quads begin, so the clean-up below scans only those and keeps
        // their order.
        size_t before = out.quads.size();
        e.graphic->Populate(*e.rect, ctx);
        // Fully transparent quads cost a draw and show nothing.
        out.quads.erase(std::remove_if(out.quads.begin() + long(before), out.quads.end(),
                                       [](const DrawQuad& q) { return q.color.a <= 0.f; }),
                        out.quads.end());
    }
}

Graphic* UiSystem::Raycast(glm::vec2 p) const {
    return RaycastWithin(p, nullptr);
}

Graphic* UiSystem::RaycastWithin(glm::vec2 p, const Transform* root) const {
    // Backwards, because the last graphic drawn is on top. Points outside a mask's clip miss.
    // Group opacity is not tested here: a faded-out group lets touches through only when
    // blocksRaycasts is off.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& e = *it;
        if (!e.raycastable || !e.graphic->raycastTarget || !e.clip.Contains(p)) continue;
        if (!e.object.Get() || !e.graphic->IsActiveAndEnabled()) continue;
        if (root && !e.graphic->transform().IsChildOf(root)) continue;
        if (e.graphic->HitTest(*e.rect, p)) return e.graphic;
    }
    return nullptr;
}

// Climbs from the hit graphic, so touching a label finds the button around it. For a button inside
// a scroll view, a press finds the button and a drag finds the view. AcceptsEvents is left to
// PointerDown: a refusing target ends the search instead of passing the event to an ancestor.
PointerTarget* UiSystem::FindTarget(const Graphic* hit, bool press) const {
    if (!hit) return nullptr;
    for (Transform* t = &hit->transform(); t; t = t->Parent()) {
        // One pointer target per node (a button or a scroll view).
        PointerTarget* target = t->gameObject().GetComponent<PointerTarget>();
        if (target && target->Enabled() && (press ? target->HandlesPress() : target->HandlesDrag()))
            return target;
    }
    return nullptr;
}

// Collects every accepting drag target from the innermost outwards, the order ChooseDragTarget
// relies on.
void UiSystem::FindDragCandidates(const Graphic* hit) {
    dragCandidates.clear();
    if (!hit) return;
    for (Transform* t = &hit->transform(); t; t = t->Parent()) {
        PointerTarget* target = t->gameObject().GetComponent<PointerTarget>();
        if (target && target->Enabled() && target->HandlesDrag() && target->AcceptsEvents())
            dragCandidates.push_back({target, ObjectRef(&target->gameObject())});
    }
}

void UiSystem::ChooseDragTarget(glm::vec2 delta) {
    // The innermost stays the choice when no candidate follows the movement (one lone view).
    for (const Candidate& c : dragCandidates)
        if (c.object && c.target->FollowsDrag(delta)) {
            dragTarget = c.target;
            dragObject = c.object;
            return;
        }
}

void UiSystem::PointerDown(glm::vec2 p) {
    // A second press without a release first finishes the earlier one, so its target still gets
    // its release.
    if (down) PointerUp(p);
    down = true;
    dragging = false;
    downPoint = p;
    Graphic* hit = Raycast(p);
    pressTarget = FindTarget(hit, true);
    dragTarget = FindTarget(hit, false);
    if (pressTarget && !pressTarget->AcceptsEvents()) pressTarget = nullptr;
    if (dragTarget && !dragTarget->AcceptsEvents()) dragTarget = nullptr;
    pressObject = pressTarget ? ObjectRef(&pressTarget->gameObject()) : ObjectRef();
    dragObject = dragTarget ? ObjectRef(&dragTarget->gameObject()) : ObjectRef();
    FindDragCandidates(hit);
    // Called last, when the press state is complete, since the callback may run code that comes
    // back into this class.
    if (pressTarget) pressTarget->OnPointerDown(p);
}

void UiSystem::PointerMove(glm::vec2 p) {
    if (!down) return;
    // The targets are raw pointers; the object reference beside each tells whether its node still
    // exists before it is called.
    if (dragTarget && !dragObject) dragTarget = nullptr;
    if (pressTarget && !pressObject) pressTarget = nullptr;
    // Until the pointer has moved dragThreshold from where it went down, the movement still counts
    // as part of a click.
    if (!dragging && dragTarget && glm::length(p - downPoint) >= dragThreshold) {
        dragging = true;
        // Screen y grows downwards; the targets judge the movement by its size along each axis.
        ChooseDragTarget(p - downPoint);
        // A press turns into a drag, so the pressed button lets go, unless one target handles
        // both. The drag begins at downPoint and OnDrag follows with p, so the distance covered
        // before the threshold is not lost.
        if (pressTarget && pressTarget != dragTarget) pressTarget->OnPressCancelled();
        dragTarget->OnBeginDrag(downPoint);
    }
    if (dragging && dragTarget) dragTarget->OnDrag(p);
}

void UiSystem::PointerUp(glm::vec2 p) {
    if (!down) return;
    down = false;
    if (dragTarget && !dragObject) dragTarget = nullptr;
    if (pressTarget && !pressObject) pressTarget = nullptr;
    // Copied because the member is cleared before OnPointerUp runs. A press cancelled by a drag
    // still gets OnPointerUp, but no click.
    PointerTarget* press = pressTarget;
    bool wasDragging = dragging;
    dragging = false;
    if (wasDragging && dragTarget) dragTarget->OnEndDrag(p);
    pressTarget = dragTarget = nullptr;
    dragCandidates.clear();
    if (!press) return;
    // A copy of the reference, which stays usable if OnPointerUp resets this system, and shows
    // whether the node survived the call.
    ObjectRef keep = pressObject;
    press->OnPointerUp(p);
    if (wasDragging || !keep) return;
    // A click needs the release over the same target.
    PointerTarget* under = FindTarget(Raycast(p), true);
    // AcceptsEvents is asked again, as OnPointerUp may have changed the answer.
    if (under == press && press->AcceptsEvents()) press->OnPointerClick(p);
}

// With no move in between, no drag can start, so this ends in a click if the target accepts one.
void UiSystem::Tap(glm::vec2 p) {
    PointerDown(p);
    PointerUp(p);
}

}  // namespace engine

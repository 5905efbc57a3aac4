#pragma once
// The shop's banner carousel: a horizontal scroll view that rests on whole cards, slides to the
// next card by itself every few seconds, and shows one page dot per card.
//
// Positions are the scroll view's normalized horizontal positions, card k of n at k / (n - 1).
// A drag that ends more than a third of a card's share away from where it began moves exactly
// one card that way (and the next slide waits 5 s instead of 3); a shorter one snaps back. With
// one card (or none) there is nothing to slide to: it never slides and every drag snaps back.
// Opened to show the first-purchase pack, the carousel goes to its last card and stays there for
// that visit.
#include <memory>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"

namespace kerbside {

struct NodeItemView {
    int ID = 0;
    engine::GameObject* go = nullptr;
    engine::GameObject* sel = nullptr;
};

class ScrollSnap {
public:
    static constexpr float smoothTime = 0.2f;
    static constexpr float SLIDE_TIME = 3.f;
    static constexpr float AFTER_DRAG_TIME = 5.f;

    ScrollSnap() = default;
    ScrollSnap(const ScrollSnap&) = delete;
    ScrollSnap& operator=(const ScrollSnap&) = delete;
    ~ScrollSnap();

    // The scroll view ("Scroll View"); its drags come here from now on.
    void Bind(engine::ScrollRect* scroll);
    // `bannerNum` visible cards; dots are copies of `dotTemplate` under `dotParent`.
    // `toLast`: the shop was opened for the first-purchase pack.
    void SetData(int bannerNum, std::shared_ptr<engine::SceneTemplate> dotTemplate,
                 engine::Transform* dotParent, bool toLast);
    void Refesh(int bannerNum);
    // Counts real time towards the next slide (the shop holds game time).
    void Tick(float unscaledDt);
    void OnBeginDrag();
    void OnEndDrag();
    // The shop closed: the stay on the last card ends with the visit.
    void EndVisit() { openedByFirst = false; }

    int CardCount() const { return cardCount; }
    int CurClosestIndex() const { return curClosestIndex; }
    float TargetPosition() const { return targetHorizontalPosition; }
    float AutoSlideTime() const { return autoSlideTime; }
    float CurTime() const { return curTime; }
    float CardWidth() const { return cardWidth; }
    const std::vector<NodeItemView>& Dots() const { return dots; }
    // The page of a normalized position, halves to even.
    int IndexOf(float position) const;

private:
    void SetUp();
    void MoveToLast();
    void AutoSlide();
    void TweenTo(float position);
    void UpdateDots();
    float Position() const;

    engine::ScrollRect* scroll = nullptr;
    engine::ObjectRef scrollRef;
    std::shared_ptr<engine::SceneTemplate> dotTemplate;
    engine::Transform* dotParent = nullptr;
    engine::TweenPtr tween;
    std::vector<NodeItemView> dots;
    int cardCount = 0;
    float cardWidth = 0.f;
    float autoSlideTime = SLIDE_TIME;
    float curTime = 0.f;
    bool isDragging = false;
    bool openedByFirst = false;
    float startHorizontalPosition = 0.f;
    float targetHorizontalPosition = 0.f;
    int curClosestIndex = 0;
};

}  // namespace kerbside

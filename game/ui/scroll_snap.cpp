/*
 * Makes a horizontal scroll view stop at its cards, with a row of dots marking the current one.
 * Positions are normalized: with n cards, card i lies at i / (n - 1). Tick moves on by itself
 * after a wait, and a drag moves by at most one card; both go through TweenTo, which records the
 * target and glides there. SetData or Refesh sets the card count and rebuilds the dots, and Bind
 * must come before them for the view to be read and moved.
 */
#include "game/ui/scroll_snap.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/tween/tweens.h"
#include "game/ui/window_helpers.h"

namespace kerbside {

// The view's callbacks capture this object, so they are cleared if the view still exists. The
// tween is stopped first.
ScrollSnap::~ScrollSnap() {
    if (tween) tween->Kill();
    if (scroll && scrollRef.Get()) {
        scroll->onBeginDrag = nullptr;
        scroll->onEndDrag = nullptr;
    }
}

void ScrollSnap::Bind(engine::ScrollRect* view) {
    scroll = view;
    scrollRef = view ? engine::ObjectRef(&view->gameObject()) : engine::ObjectRef();
    if (!scroll) return;
    scroll->onBeginDrag = [this] { OnBeginDrag(); };
    scroll->onEndDrag = [this] { OnEndDrag(); };
}

float ScrollSnap::Position() const {
    return scroll && scrollRef.Get() ? scroll->HorizontalNormalizedPosition() : 0.f;
}

// With 4 cards, position 0.4 gives 0.4 * 3 = 1.2, card 1. The clamp covers positions beyond the
// ends, such as when the view is pulled past its edge.
int ScrollSnap::IndexOf(float position) const {
    if (cardCount <= 1) return 0;
    // nearbyint rounds halves to even under the default rounding mode.
    return glm::clamp(int(std::nearbyint(position * float(cardCount - 1))), 0, cardCount - 1);
}

void ScrollSnap::SetData(int bannerNum, std::shared_ptr<engine::SceneTemplate> dot,
                         engine::Transform* parent, bool toLast) {
    dotTemplate = std::move(dot);
    dotParent = parent;
    openedByFirst = toLast;
    cardCount = glm::max(0, bannerNum);
    SetUp();
    if (openedByFirst) MoveToLast();
}

// An unchanged count returns early, so the current page and dots stay untouched.
void ScrollSnap::Refesh(int bannerNum) {
    bannerNum = glm::max(0, bannerNum);
    if (bannerNum == cardCount) return;
    cardCount = bannerNum;
    SetUp();
}

void ScrollSnap::SetUp() {
    cardWidth = 0.f;
    std::vector<engine::RectTransform*> cards;
    // Only active cards count for the width: it is the distance between the first two, gap
    // included, and with a single card or two at the same place it falls back to the card's own
    // width.
    if (engine::RectTransform* content = scroll && scrollRef.Get() ? scroll->Content() : nullptr)
        for (engine::Transform* child : content->transform().Children())
            if (child->gameObject().ActiveSelf())
                if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>())
                    cards.push_back(rect);
    if (cards.size() >= 2)
        cardWidth = std::fabs(cards[1]->anchoredPosition.x - cards[0]->anchoredPosition.x);
    if (cardWidth <= 0.f && !cards.empty()) cardWidth = cards[0]->sizeDelta.x;
    // A card may have gone since the last set-up: the page must stay one of the cards.
    curClosestIndex = glm::clamp(curClosestIndex, 0, glm::max(0, cardCount - 1));
    targetHorizontalPosition = Position();
    // Dots are made only when there are too few and are otherwise shown again, so going from 5
    // cards to 3 hides two dots and going back to 5 brings them back. Without a template or parent
    // the loop stops at the first missing dot.
    for (int i = 0; i < cardCount; ++i) {
        if (i >= int(dots.size())) {
            engine::GameObject* go =
                dotTemplate && dotParent ? dotTemplate->Instantiate(dotParent) : nullptr;
            if (!go) break;
            dots.push_back({i, go, ui::Node(go, "Sel")});
        }
        ui::Show(dots[size_t(i)].go, true);
    }
    for (size_t i = size_t(glm::max(0, cardCount)); i < dots.size(); ++i)
        ui::Show(dots[i].go, false);
    UpdateDots();
}

void ScrollSnap::MoveToLast() {
    curClosestIndex = glm::max(0, cardCount - 1);
    TweenTo(1.f);
    UpdateDots();
}

// The wait does not run during a drag, with fewer than two cards, or while openedByFirst is set,
// so a view sent to its last card does not slide on by itself.
void ScrollSnap::Tick(float dt) {
    if (isDragging || cardCount <= 1 || openedByFirst) return;
    curTime += dt;
    if (curTime < autoSlideTime) return;
    curTime = 0.f;
    AutoSlide();
}

void ScrollSnap::AutoSlide() {
    if (cardCount <= 1) return;
    // Starts from the target and not from the live position, which may still be between cards
    // during a glide. With 4 cards, a target of 2/3 is card 2 and leads to card 3 at 1.0; from
    // there the next is card 0.
    const int current = IndexOf(targetHorizontalPosition);
    const int next = current + 1 >= cardCount ? 0 : current + 1;
    curClosestIndex = next;
    TweenTo(float(next) / float(cardCount - 1));
    // Ends the different wait that a drag may have set, so it holds for one slide only.
    autoSlideTime = SLIDE_TIME;
    UpdateDots();
}

void ScrollSnap::OnBeginDrag() {
    isDragging = true;
    // A glide still running would pull the view against the finger.
    if (tween) tween->Kill();
    startHorizontalPosition = Position();
}

void ScrollSnap::OnEndDrag() {
    isDragging = false;
    const float now = Position();
    float target = startHorizontalPosition;
    if (cardCount > 1) {
        const float share = 1.f / float(cardCount - 1);
        // A third of the distance between cards is enough to turn the page. With 4 cards share is
        // 1/3 and the threshold about 0.11: from card 1 at 0.333, letting go at 0.46 goes on to
        // 0.667, card 2, while letting go at 0.40 glides back. However long the pull, the step is
        // one share.
        if (std::fabs(now - startHorizontalPosition) > share / 3.f) {
            const float step = now > startHorizontalPosition ? share : -share;
            target = glm::clamp(startHorizontalPosition + step, 0.f, 1.f);
            curClosestIndex = IndexOf(target);
            autoSlideTime = AFTER_DRAG_TIME;
            curTime = 0.f;
        }
    }
    TweenTo(target);
    UpdateDots();
}

void ScrollSnap::TweenTo(float position) {
    // Recorded even when there is no view to move, since AutoSlide counts on from it.
    targetHorizontalPosition = position;
    if (tween) tween->Kill();
    tween.reset();
    if (!scroll || !scrollRef.Get()) return;
    // Leftover scrolling speed would otherwise work against the glide.
    scroll->StopMovement();
    engine::ScrollRect* view = scroll;
    tween = engine::Tweens::Float([view] { return view->HorizontalNormalizedPosition(); },
                                  [view](float v) { view->SetHorizontalNormalizedPosition(v); },
                                  position, smoothTime, scrollRef);
    // Unscaled time keeps the glide running at its normal speed when game time is slowed or
    // paused.
    tween->SetEase(engine::Ease::InOutQuad).SetUnscaled();
}

void ScrollSnap::UpdateDots() {
    // A dot's ID is its place in the list, so at most one dot shows its mark, the one for the
    // current card.
    for (const NodeItemView& dot : dots) ui::Show(dot.sel, dot.ID == curClosestIndex);
}

}  // namespace kerbside

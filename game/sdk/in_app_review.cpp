/*
 * Counts review requests and passes each to a replaceable callback, or logs a line when none is
 * set.
 */
#include "game/sdk/in_app_review.h"

#include "engine/core/log.h"

namespace kerbside {

namespace {
struct ReviewState {
    std::function<void()> backend;
    int requests = 0;
};
ReviewState& State() {
    static ReviewState state;
    return state;
}
}  // namespace

void InAppReview::Request() {
    ReviewState& s = State();
    // Counted before the callback runs, so a callback reading RequestCount sees its own request
    // included.
    s.requests++;
    if (s.backend)
        s.backend();
    else
        engine::Log::Info(
            "Rate: the in-app review was asked for (the desktop has no review sheet)");
}

void InAppReview::SetBackend(std::function<void()> backend) {
    State().backend = std::move(backend);
}

int InAppReview::RequestCount() {
    return State().requests;
}

// Drops the callback as well as the count.
void InAppReview::ResetForTests() {
    State() = ReviewState{};
}

}  // namespace kerbside

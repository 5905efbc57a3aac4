#pragma once
// The platform's in-app review request. A phone shows its own rating sheet; the desktop has none,
// so its backend writes one line to the log. Tests count the requests.
#include <functional>

namespace kerbside {

class InAppReview {
public:
    static void Request();
    // Replaces what a request does (nullptr: the desktop's log line).
    static void SetBackend(std::function<void()> backend);
    // Requests since the process started (or the last reset).
    static int RequestCount();
    static void ResetForTests();
};

}  // namespace kerbside

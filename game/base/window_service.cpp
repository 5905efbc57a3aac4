/*
 * Keeps the window service in use and supplies a recording one when none is set. The recorder
 * stores open and close requests in one list, which its queries filter by kind.
 */
#include "game/base/window_service.h"

#include "engine/core/log.h"

namespace kerbside {
namespace {

std::unique_ptr<WindowService>& Slot() {
    // The holder is never deleted, so it stays usable during static destruction.
    static std::unique_ptr<WindowService>* slot = new std::unique_ptr<WindowService>();
    return *slot;
}

}  // namespace

void RecordingWindowService::CloseGroupWindow(int group) {
    requests.push_back({Request::Kind::CloseGroup, group, {}});
}

void RecordingWindowService::OpenWindow(std::string typeName) {
    engine::Log::Info("WindowService: open " + typeName);
    requests.push_back({Request::Kind::Open, 0, std::move(typeName)});
}

std::vector<std::string> RecordingWindowService::Opened() const {
    std::vector<std::string> out;
    for (const Request& r : requests)
        if (r.kind == Request::Kind::Open) out.push_back(r.typeName);
    return out;
}

std::vector<int> RecordingWindowService::ClosedGroups() const {
    std::vector<int> out;
    for (const Request& r : requests)
        if (r.kind == Request::Kind::CloseGroup) out.push_back(r.group);
    return out;
}

WindowService& Windows() {
    // Also runs after SetWindowService was given null.
    if (!Slot()) Slot() = std::make_unique<RecordingWindowService>();
    return *Slot();
}

void SetWindowService(std::unique_ptr<WindowService> service) {
    // Destroys the previous service, so references obtained earlier from Windows() become invalid.
    Slot() = std::move(service);
}

}  // namespace kerbside

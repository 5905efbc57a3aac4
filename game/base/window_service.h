#pragma once
// What the application state machine needs of the window system: close a group of windows and
// open a window by its type name. The real window manager plugs in through SetWindowService; until
// then (and in tests) the recording service logs and remembers every request.
#include <memory>
#include <string>
#include <vector>

namespace kerbside {

class WindowService {
public:
    virtual ~WindowService() = default;
    // Closes every open window of group g (the groups are numbered as GameState's names).
    virtual void CloseGroupWindow(int group) = 0;
    virtual void OpenWindow(std::string typeName) = 0;
};

// Logs each request and keeps the list, so tests can see which windows opened.
class RecordingWindowService : public WindowService {
public:
    struct Request {
        enum class Kind { CloseGroup, Open } kind;
        int group = 0;
        std::string typeName;
    };
    void CloseGroupWindow(int group) override;
    void OpenWindow(std::string typeName) override;

    const std::vector<Request>& Requests() const { return requests; }
    // The type names opened, in order.
    std::vector<std::string> Opened() const;
    // The groups closed, in order.
    std::vector<int> ClosedGroups() const;
    void Clear() { requests.clear(); }

private:
    std::vector<Request> requests;
};

// The service in use (a RecordingWindowService until another is set).
WindowService& Windows();
void SetWindowService(std::unique_ptr<WindowService> service);

}  // namespace kerbside

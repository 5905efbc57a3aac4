#pragma once
// The windows of a level (the HUD, the result screen, the intro, the mini tip, the spot offer),
// opened by the level presenter and by each other as `MainWindow::Instance().Open()`; code that
// reads them back works whether an interface exists or not.
//
// With a live interface root, Instance() is the real window made from its template and Open/Close
// go through WindowMgr. Without one it is a stand-in object, never placed in a scene, that only
// keeps the state the rules read back (open or not, how often it was opened).
#include <memory>

#include "game/ui/base_window.h"
#include "game/ui/ui_root_two_d.h"

namespace kerbside {

template <typename T>
class LevelWindow : public BaseWindowWrapper<T> {
public:
    static T& Instance() {
        if (UIRootTwoD::IsUp())
            if (T* window = BaseWindowWrapper<T>::Instance()) return *window;
        std::unique_ptr<T>& slot = StandInSlot();
        if (!slot) {
            slot.reset(new T());
            slot->standIn = true;
        }
        return *slot;
    }
    // Tests only: the next stand-in starts fresh.
    static void ResetInstanceForTests() { StandInSlot().reset(); }

    void Open() {
        if (standIn) {
            if (!standInOpen) openCount++;
            standInOpen = true;
            return;
        }
        WindowMgr::Instance().OpenWindow(BaseWindowWrapper<T>::Name());
    }
    void Close() {
        if (standIn) {
            standInOpen = false;
            return;
        }
        WindowMgr::Instance().CloseWindow(BaseWindowWrapper<T>::Name());
    }
    bool IsOpen() const { return standIn ? standInOpen : this->hasOpen; }
    // How many times it was opened.
    int OpenCount() const { return openCount; }
    // A stand-in keeps state only; it has no scene object, so nothing may touch gameObject().
    bool IsStandIn() const { return standIn; }

    // Real windows count their openings here; overrides call it first.
    void OnPreOpen() override { openCount++; }

protected:
    int openCount = 0;

private:
    static std::unique_ptr<T>& StandInSlot() {
        static std::unique_ptr<T>* slot = new std::unique_ptr<T>();  // outlives static teardown
        return *slot;
    }
    bool standIn = false;
    bool standInOpen = false;
};

}  // namespace kerbside

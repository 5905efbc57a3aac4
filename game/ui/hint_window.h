#pragma once
// The intro window of a level (and its variant for long levels).
// Only what the level rules call is here: opening, closing and whether it is open.
#include "game/core/singleton.h"

namespace kerbside {

class HintWindow : public Singleton<HintWindow> {
public:
    void Open();
    void Close();
    bool IsOpen() const { return isOpen; }
    // How many times it was opened (tests read it).
    int OpenCount() const { return openCount; }

private:
    bool isOpen = false;
    int openCount = 0;
};

}  // namespace kerbside

#pragma once
// The shop offer that sells extra parking spots during a level.
// Only what the level rules call is here: opening, closing and whether it is open.
#include "game/core/singleton.h"

namespace kerbside {

class ShopUnlockWindow : public Singleton<ShopUnlockWindow> {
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

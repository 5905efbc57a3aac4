#pragma once
// The failure screen of a level (revive, retry or leave) and, in the GameOver state, the result screen.
// Only what the level rules call is here: opening, closing and whether it is open.
#include "game/core/singleton.h"

namespace kerbside {

class GameOverWindow : public Singleton<GameOverWindow> {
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

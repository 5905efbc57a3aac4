#pragma once
// The developer panel, opened from the top bar's developer button (developer mode only): coins,
// passing the level or the stage, wiping the save, a jump to any level, a win for the streak.
// The lot is held still while it is up.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/ui/level_window.h"

namespace kerbside {

class PauseWindow : public LevelWindow<PauseWindow> {
public:
    static constexpr int ADD_COIN = 1000;
    // The jump takes levels up to this (five digits).
    static constexpr int MAX_LEVEL = 99999;

    // The level a jump's text asks for: a whole number from 1 to MAX_LEVEL, else nothing.
    static std::optional<int> ParseLevel(std::string_view text);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    engine::InputField* LevelInput() const { return inputLv; }

private:
    void OnChangeLevel();

    engine::InputField* inputLv = nullptr;
    std::vector<std::pair<engine::Button*, int>> listeners;
};

}  // namespace kerbside

// Pictures of the home screen (in building mode and not, with the ad-removal time running), the
// piggy bank and the reward window in English, Thai, Japanese and Russian on a small phone: every
// label fits its box and has its glyphs. The pictures land in screenshots/ for a look.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "engine/ui/ui_system.h"
#include "game/data/local_save.h"
#include "game/services/language_mgr.h"
#include "game/store/no_ads_mgr.h"
#include "game/store/props_base.h"
#include "game/ui/menu_window.h"
#include "game/ui/piggy_bank_window.h"
#include "game/ui/reward_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"
#include "tests/game/ui/interface_shot.h"

namespace kerbside::test {
namespace {

struct Language {
    SystemLanguage language;
    const char* name;
};

class HomePicturesTest : public HostTest, public ::testing::WithParamInterface<Language> {
protected:
    void Shoot(const std::string& what, BaseWindow* window) {
        RunSeconds(0.6f);
        engine::UiSystem::Get().ForceLayout();
        ASSERT_TRUE(window && window->hasOpen) << what;
        ShootInterface(std::string("home_") + GetParam().name + "_" + what + ".png");
        ExpectTextsFit(*window, std::string(GetParam().name) + " " + what);
    }
};

TEST_P(HomePicturesTest, HomePiggyBankAndRewardsFitTheirTexts) {
    SetTables([] {
        LocalSave::SetInt(save_keys::LEVEL_KEY, 12);
        LocalSave::SetInt(save_keys::HAMMER_KEY, 3);
        LocalSave::SetInt(save_keys::WIN_STREAK, 4);
    });
    StartGame();
    engine::Screen::SetSize(540, 960);
    UIRootTwoD::Resize(540, 960);
    LanguageMgr::Instance().SetCurLang(GetParam().language);
    NoAdsMgr::Instance().SetLimit(30);
    RunSeconds(3.f);
    MenuWindow* home = MenuWindow::Instance();
    Shoot("building", home);
    home->OnBuildPress();
    RunSeconds(4.f);
    home->OnBuildRelease();
    RunSeconds(3.f);
    Shoot("next_action", home);

    WindowMgr::Instance().OpenWindow("PiggyBankWindow");
    WindowMgr::Instance().CloseWindow("MenuWindow");
    Shoot("piggy", PiggyBankWindow::Instance());
    RewardWindow::ShowRewards(PropBestValue());
    Shoot("rewards", &RewardWindow::Instance());
}

INSTANTIATE_TEST_SUITE_P(Languages, HomePicturesTest,
                         ::testing::Values(Language{SystemLanguage::English, "EN"},
                                           Language{SystemLanguage::Thai, "TH"},
                                           Language{SystemLanguage::Japanese, "JA"},
                                           Language{SystemLanguage::Russian, "RU"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kerbside::test

// Pictures of every level window in English, Thai, Japanese and Russian, drawn by the interface's
// own compositor on the CPU (one process per language): the HUD with its prop buttons and the
// purchase pop-up, the intro and its very-tough banner, the unlock window, the garage's
// introduction, the win panel, the fail panels for each kind of failure, and the developer panel.
// In each picture every label that shows fits the rectangle it was given and every character has
// a glyph. The pictures land in screenshots/windows/<language>/ for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/soft_compositor.h"
#include "engine/ui/text.h"
#include "engine/ui/text_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/services/language_mgr.h"
#include "game/store/currency_mgr.h"
#include "game/ui/game_over_window.h"
#include "game/ui/garage_window.h"
#include "game/ui/hint_window.h"
#include "game/ui/main_window.h"
#include "game/ui/pause_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/unlock_window.h"
#include "game/ui/window_mgr.h"
#include "tests/game/flow/host_test_env.h"

namespace kerbside::test {
namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 540, HEIGHT = 960;

struct LanguageCase {
    const char* name;
    const char* locale;
};

class LevelWindowPictures : public HostTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        HostTest::SetUp();
        const std::string locale = GetParam().locale;
        LanguageMgr::SetDeviceLocaleSource([locale] { return locale; });
        StartGame([](HostOptions& o) { o.levelSimulator = true; });
        UIRootTwoD::Resize(WIDTH, HEIGHT);
        out = fs::current_path() / "screenshots" / "windows" / GetParam().name;
        fs::create_directories(out);
    }
    static void PassRealTime(float seconds, int steps = 20) {
        for (int i = 0; i < steps; ++i)
            engine::TweenManager::Get().Update(0.f, seconds / float(steps));
    }
    // Closes what the last picture opened, then enters `level` afresh with its lot failed,
    // won or in play as the picture needs.
    RoomInfo* Level(int level) {
        engine::LogCapture quiet;  // the simulated lot has no 3D scene to log about
        EnterLevel(level);
        RunUntil([] { return !WindowMgr::Instance().IsOpen("LoadingWindow"); }, 5.f);
        HintWindow::Instance().Close();
        PassRealTime(1.f);
        return Room();
    }
    void Close(const char* name) {
        WindowMgr::Instance().CloseWindow(name);
        PassRealTime(0.5f);
    }
    // Draws the interface, keeps the picture and checks every label that shows.
    void Picture(const std::string& name) {
        SCOPED_TRACE(name);
        engine::DrawList list;
        UIRootTwoD::BuildFrame(list);
        engine::Image frame;
        engine::CompositeDrawList(list, frame);
        ASSERT_EQ(frame.width, WIDTH);
        ASSERT_TRUE(engine::SavePng(frame, (out / (name + ".png")).string()));
        int checked = 0;
        CheckTexts(UIRootTwoD::Instance()->transform(), name, checked);
        EXPECT_GT(checked, 0) << "no label shows in " << name;
    }
    void CheckTexts(engine::Transform& node, const std::string& picture, int& checked) {
        if (!node.gameObject().ActiveSelf()) return;
        if (auto* group = node.gameObject().GetComponent<engine::CanvasGroup>();
            group && group->alpha <= 0.f)
            return;
        for (engine::Transform* child : node.Children()) CheckTexts(*child, picture, checked);
        auto* text = node.gameObject().GetComponent<engine::Text>();
        auto* rect = node.gameObject().GetComponent<engine::RectTransform>();
        if (!text || !rect || text->GetText().empty() || !text->Rendered()) return;
        ++checked;
        const std::string& shown = text->GetText();
        glm::vec2 c[4];
        rect->ScreenCorners(c);
        const glm::vec2 box(glm::distance(c[0], c[1]), glm::distance(c[1], c[2]));
        const glm::vec2 size = text->RenderedTextSize();
        EXPECT_LE(size.x, box.x + 1.f) << picture << ": \"" << shown << "\" at "
                                       << node.gameObject().Name() << " is wider than its box";
        EXPECT_LE(size.y, box.y + 1.f)
            << picture << ": \"" << shown << "\" at " << node.gameObject().Name()
            << " is taller than its box (" << size.y << " > " << box.y << ")";
        engine::TextRenderer& r = engine::TextRenderer::Get();
        const std::u32string chars = engine::TextRenderer::DecodeUtf8(shown);
        const std::vector<engine::FontFace> faces = r.AssignFaces(chars);
        for (size_t i = 0; i < chars.size(); ++i) {
            if (chars[i] == U' ' || chars[i] == U'\n') continue;
            EXPECT_TRUE(r.HasGlyph(faces[i], chars[i]))
                << picture << ": no glyph for U+" << std::hex << uint32_t(chars[i]) << " in \""
                << shown << "\"";
        }
    }
    fs::path out;
};

TEST_P(LevelWindowPictures, EveryLevelWindowShowsItsTextsWholeInTheLanguage) {
    // The HUD with stock, a prop at its limit and the turbo counting down, and the prop pop-up.
    RoomInfo* room = Level(14);
    Data().SetPropVip(2);
    room->PropsUseDic[PropTypeEnum::Sort] = 3;
    Send::SendMsg(SendType::MainBottomRefresh);
    Data().SetPropTurbo(1);
    Send::SendMsg(SendType::UseProps, Args(PropTypeEnum::Turbo));
    Send::SendMsg(SendType::TurboCountdown, Args(42));
    Send::SendMsg(SendType::ShowhOperateTip, Args(PropTypeEnum::VIP, true));
    Picture("hud");
    Send::SendMsg(SendType::ShowhOperateTip, Args(PropTypeEnum::VIP, false));
    Send::SendMsg(SendType::HintwinOpen,
                  Args(MainWindow::Instance().BottomPanel().Button(PropTypeEnum::Refesh)));
    Picture("prop_popup");

    // The intro during its hold, and the banner of a very tough stage.
    Level(8);
    HintWindow::Instance().Open();
    PassRealTime(1.4f);
    Picture("intro");
    HintWindow::Instance().Close();
    Room()->TotalNum = 320;
    Room()->SubLv = 2;
    HintWindow::Instance().Open();
    PassRealTime(0.6f);
    Picture("very_tough");
    HintWindow::Instance().Close();

    for (PropTypeEnum prop :
         {PropTypeEnum::Refesh, PropTypeEnum::Sort, PropTypeEnum::VIP, PropTypeEnum::Turbo}) {
        UnlockWindow::Instance().OpenPropType(prop);
        PassRealTime(0.5f);
        Picture("unlock_" + EnumName(prop));
        Close("UnlockWindow");
    }
    GarageWindow::Instance().Open();
    PassRealTime(0.5f);
    Picture("garage");
    Close("GarageWindow");

    // The win panel.
    room = Level(8);
    room->LevelGameState = LevelGameState::Pass;
    room->PassAddCoin = 20;
    GameOverWindow::Instance().Open();
    PassRealTime(0.6f);
    Picture("win");
    Close("GameOverWindow");

    // Each failure's first panel, then "are you sure" and "level failed".
    struct Fail {
        const char* name;
        FailType type;
        int spots;
    } fails[] = {{"fail_space", FailType::Normal, 4},
                 {"fail_bomb_sort", FailType::Bomb, 7},
                 {"fail_ambulance", FailType::Ambulance, 7},
                 {"fail_accident", FailType::CarAccident, 7}};
    for (const Fail& f : fails) {
        room = Level(12);
        room->LevelGameState = LevelGameState::Fail;
        room->FailType = f.type;
        room->ParkNum = f.spots;
        GameOverWindow::Instance().Open();
        PassRealTime(0.6f);
        Picture(f.name);
        Close("GameOverWindow");
    }
    room = Level(12);
    room->LevelGameState = LevelGameState::Fail;
    GameOverWindow& screen = GameOverWindow::Instance();
    screen.Open();
    PassRealTime(0.6f);
    screen.Fail().OnCloseTap();
    Picture("fail_are_you_sure");
    screen.Fail().OnCloseTap();
    Picture("fail_level_failed");
    Close("GameOverWindow");

    PauseWindow::Instance().Open();
    PassRealTime(0.5f);
    PauseWindow::Instance().LevelInput()->SetText("12345");
    Picture("developer");
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelWindowPictures,
                         ::testing::Values(LanguageCase{"EN", "en-US"}, LanguageCase{"TH", "th-TH"},
                                           LanguageCase{"JA", "ja-JP"},
                                           LanguageCase{"RU", "ru-RU"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kerbside::test

// The settings and language windows in the running game, tapped through the pointer: each switch
// is stored at its tap and shows its icon, the sound and vibration switches click (and buzz) after
// the toggle, the quit needs two taps in a level and is forgotten when the window closes, the home
// screen shows neither the quit nor the level's background, the level stands still under the
// window (no clock, no tap on the lot) and gets its time back exactly once however the window
// closes, and a language chosen in the list translates every open window at once, each language's
// name drawn in its own face.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/ui/text_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/base/game_state_mgr.h"
#include "game/data/local_save.h"
#include "game/data/ref_language.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/color_aid.h"
#include "game/level/scene/people_view.h"
#include "game/level/scene/room_view.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/services/lang_proxy.h"
#include "game/services/language_mgr.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/guide_window.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/language_window.h"
#include "game/ui/main_window.h"
#include "game/ui/setting_window.h"
#include "game/ui/top_data_window.h"
#include "game/ui/window_mgr.h"
#include "tests/game/level/scene/scene_test_env.h"
#include "tests/game/ui/player_input.h"

namespace kerbside::test {
namespace {

// What the game plays and how loud the player was at that moment.
struct Heard {
    std::string file;
    float volume;
};

// Wraps the null device and passes each call on to it, so the game runs as on a silent machine.
// One-shot sounds are also noted with the player's volume; what goes through Play, such as a
// looping clip, is not.
class ListeningAudio : public engine::AudioDevice {
public:
    explicit ListeningAudio(std::vector<Heard>* heard)
        : inner(engine::AudioDevice::CreateNull()), heard(heard) {}
    engine::ClipId LoadClip(const std::string& filePath) override {
        // PlayOneShot receives just the clip's id, so the path is kept here under that id to name
        // the sound later.
        const engine::ClipId id = inner->LoadClip(filePath);
        files[id] = filePath;
        return id;
    }
    float ClipLength(engine::ClipId clip) const override { return inner->ClipLength(clip); }
    engine::PlayerId CreatePlayer() override { return inner->CreatePlayer(); }
    void DestroyPlayer(engine::PlayerId p) override { inner->DestroyPlayer(p); }
    void SetVolume(engine::PlayerId p, float v) override { inner->SetVolume(p, v); }
    float Volume(engine::PlayerId p) const override { return inner->Volume(p); }
    void FadeVolume(engine::PlayerId p, float t, float s) override { inner->FadeVolume(p, t, s); }
    void SetLoop(engine::PlayerId p, bool loop) override { inner->SetLoop(p, loop); }
    void Play(engine::PlayerId p, engine::ClipId c) override { inner->Play(p, c); }
    void PlayOneShot(engine::PlayerId p, engine::ClipId c, float pitch) override {
        // The volume is read at the moment of the call. A one-shot on a muted player is therefore
        // still noted, with volume 0, and later volume changes don't alter the entry.
        heard->push_back({files[c], inner->Volume(p)});
        inner->PlayOneShot(p, c, pitch);
    }
    void Stop(engine::PlayerId p) override { inner->Stop(p); }
    bool IsPlaying(engine::PlayerId p) const override { return inner->IsPlaying(p); }
    void Update(float dt) override { inner->Update(dt); }
    bool IsNull() const override { return true; }

private:
    std::unique_ptr<engine::AudioDevice> inner;
    // Not owned: this points to the fixture's list, so a test can read and clear it while the game
    // holds the device.
    std::vector<Heard>* heard;
    std::map<engine::ClipId, std::string> files;
};

// Notes each preset the game asks for, in order, in the fixture's list, and plays nothing.
class FeltHaptics : public engine::Haptics {
public:
    explicit FeltHaptics(std::vector<engine::HapticPreset>* felt) : felt(felt) {}
    void Play(engine::HapticPreset preset) override { felt->push_back(preset); }

private:
    std::vector<engine::HapticPreset>* felt;
};

class SettingWindowTest : public SceneTest {
protected:
    void TearDown() override {
        // The finger was built on the running host, so it goes before the base class takes the
        // game down.
        finger.reset();
        SceneTest::TearDown();
    }
    // A game on `level` (0: the home screen of a player past level 1), playable.
    void Start(int level) {
        // The host takes factories, not devices. They capture the fixture, and both doubles write
        // straight into its heard and felt lists.
        StartGame([this](HostOptions& o) {
            o.audioDevice = [this] { return std::make_unique<ListeningAudio>(&heard); };
            o.haptics = [this] { return std::make_unique<FeltHaptics>(&felt); };
        });
        finger = std::make_unique<PlayerInput>(Host());
        if (level > 0) {
            EnterScene(level);
            // A failed assertion here leaves just Start, not the test that called it. The finger
            // is made earlier, so it exists even then.
            ASSERT_TRUE(WaitUntilPlayable());
        } else {
            // Past level 1 the home screen waits for the player (level 1 starts by itself).
            RoomMgr::Instance().Data.SetLevel(2);
            // The home screen is entered by way of Loading, and after SetLevel: at level 1 the
            // game would start the level instead of waiting at home.
            GameStateMgr::Instance().SwitchState(GameState::Loading);
            GameStateMgr::Instance().SwitchState(GameState::Main);
        }
        RunSeconds(0.5f);
    }
    // Goes through the window manager, not the button, then gives the opening 0.4 s and forces a
    // layout so that the widgets have their final places before the first tap.
    SettingWindow* Open() {
        WindowMgr::Instance().OpenWindow("SettingWindow");
        RunSeconds(0.4f);
        engine::UiSystem::Get().ForceLayout();
        return SettingWindow::Instance();
    }
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        // A tap aims at the widget's place on the screen, so changes since the last frame, such as
        // a panel just switched on, must be laid out first.
        engine::UiSystem::Get().ForceLayout();
        finger->TapWidget(&button->gameObject());
    }
    // Asks for the whole chain of parents, so a button inside a hidden panel counts as not shown.
    // A null pointer counts as not shown too.
    static bool Shown(engine::GameObject* go) { return go && go->ActiveInHierarchy(); }
    static bool Shown(engine::Button* b) { return b && Shown(&b->gameObject()); }
    // Counts the click sounds noted since heard was last cleared, either those played at a volume
    // above 0 or those played at 0. With one click of each kind, Clicks(true) and Clicks(false)
    // are both 1.
    int Clicks(bool audible) const {
        int n = 0;
        for (const Heard& h : heard)
            n += h.file.find("LnterfaceClick") != std::string::npos && (h.volume > 0.f) == audible;
        return n;
    }
    // The key as the current language shows it.
    static std::string Translated(const std::string& key) { return RefLanguage::GetValue(key); }

    std::vector<Heard> heard;
    std::vector<engine::HapticPreset> felt;
    std::unique_ptr<PlayerInput> finger;
};

TEST_F(SettingWindowTest, EachSwitchIsStoredAtItsTapAndShowsItsIcon) {
    Start(2);
    SettingWindow* w = Open();
    struct Case {
        engine::Button* button;
        engine::UiImage* image;
        SettingWindow::Switch which;
        const char* key;
        bool initially;
    };
    const Case cases[] = {
        {w->btnSound, w->imgSound, SettingWindow::Switch::Sound, "OpenSound", true},
        {w->btnMusic, w->imgMusic, SettingWindow::Switch::Music, "OpenMusic", true},
        {w->btnVibrate, w->imgVibrate, SettingWindow::Switch::Vibrate, "OpenVibrate", true},
        {w->btnColorAid, w->imgColorAid, SettingWindow::Switch::ColorAid, "ColorAid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.image->SpriteName(), SettingWindow::SwitchIcon(c.which, c.initially));
        // Two taps per switch, first away from its starting value and then back: Sound goes to
        // false and then true, ColorAid to true and then false. Each switch is thus left as it was
        // found.
        for (bool now : {!c.initially, c.initially}) {
            Tap(c.button);
            ASSERT_TRUE(LocalSave::HasKey(c.key));
            // The fallback is the opposite of the expected value, so a read that fell back to it
            // would fail the check.
            EXPECT_EQ(LocalSave::GetBool(c.key, !now), now);
            EXPECT_EQ(c.image->SpriteName(), SettingWindow::SwitchIcon(c.which, now));
        }
    }
    // The loop takes its expected icons from SwitchIcon itself, so two names are spelled out here
    // to pin what that function returns.
    EXPECT_STREQ(SettingWindow::SwitchIcon(SettingWindow::Switch::Sound, true), "sound01 1");
    EXPECT_STREQ(SettingWindow::SwitchIcon(SettingWindow::Switch::Vibrate, false), "vibrate01 2");
}

TEST_F(SettingWindowTest, SoundAndVibrationClickAfterTheToggleSoOnlySwitchingOnIsHeardAndFelt) {
    Start(2);
    SettingWindow* w = Open();
    // Sounds and buzzes from starting the game and opening the window are dropped, so the counts
    // below begin at 0.
    heard.clear();
    felt.clear();
    Tap(w->btnSound);  // off: its click is silent
    // Muting comes before the click, so the click is still played but at volume 0: none audible,
    // one silent.
    EXPECT_EQ(Clicks(true), 0);
    EXPECT_EQ(Clicks(false), 1);
    Tap(w->btnSound);  // on: heard
    EXPECT_EQ(Clicks(true), 1);
    Tap(w->btnVibrate);  // off: no buzz, the click is heard
    EXPECT_TRUE(felt.empty());
    EXPECT_EQ(Clicks(true), 2);
    Tap(w->btnVibrate);  // on: one light buzz
    // The list must hold exactly this one entry, which also shows that switching off added
    // nothing.
    EXPECT_EQ(felt, std::vector<engine::HapticPreset>{engine::HapticPreset::LightImpact});
    Tap(w->btnMusic);  // every other button clicks the usual way
    // The audible clicks add up over the test: sound on 1, vibration off 2, vibration on 3, music
    // 4.
    EXPECT_EQ(Clicks(true), 4);
}

TEST_F(SettingWindowTest, TheHiddenRestoreButtonWaitsForTheStoresRestore) {
    Start(2);
    SettingWindow* w = Open();
    EXPECT_FALSE(Shown(w->btnRestore)) << "the restore button stays hidden";
    // Shown (as a build for a store that wants it would), it asks the store to restore.
    w->btnRestore->gameObject().SetActive(true);
    Tap(w->btnRestore);
    // The tap leaves the request pending: the wait window is up and the store manager names the
    // restore as what it is waiting for.
    EXPECT_TRUE(IAPWaitWindow::Instance().IsOpen());
    EXPECT_EQ(MyIAPManager::Instance().WaitingFor(), MyIAPManager::RESTORE);
}

TEST_F(SettingWindowTest, QuittingALevelTakesTwoTapsAndClosingTheWindowForgetsTheFirst) {
    Start(2);
    // A streak of 3 is set first, so that the 0 checked after the quit can come from nothing but a
    // reset.
    PiggyBankMgr::Instance().WinStreakSet(3);
    SettingWindow* w = Open();
    EXPECT_TRUE(Shown(w->bgTR));
    EXPECT_FALSE(Shown(w->bgHomeTR));
    ASSERT_TRUE(Shown(w->btnQuit));
    Tap(w->btnQuit);
    EXPECT_TRUE(w->IsConfirm());
    EXPECT_TRUE(Shown(w->confirmTR));
    EXPECT_FALSE(Shown(w->settingTR));
    // The first tap just swaps the settings panel for the confirmation; the level is still being
    // played.
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    // Closed in between: the next opening starts without the confirmation.
    Tap(w->btnClose);
    RunSeconds(0.4f);
    w = Open();
    EXPECT_FALSE(w->IsConfirm());
    EXPECT_TRUE(Shown(w->settingTR));
    Tap(w->btnQuit);
    // After the reopening the count starts again: this tap is a first one, and the state stays
    // Battle until the next.
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    Tap(w->btnQuit);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(PiggyBankMgr::Instance().WinStreak(), 0);
    EXPECT_TRUE(View()->busViewDic.empty()) << "the level's scene was cleared";
    const std::vector<std::string> events = analytics->Identifiers();
    // The event is matched by its beginning, so whatever follows "2-1" in the identifier is left
    // open.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const std::string& e) { return e.starts_with("v3LevelQuit:2-1"); }));
    RunSeconds(0.4f);
    EXPECT_FALSE(w->hasOpen);
    // Leaving through the quit must also return the hold on time, just as the close button does; a
    // hold left behind would keep the clocks stopped on the home screen.
    EXPECT_EQ(engine::Clock().TimeHolds(), 0);
}

TEST_F(SettingWindowTest, AtHomeTheWindowShowsTheHomeBackgroundAndNoQuit) {
    Start(0);
    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    SettingWindow* w = Open();
    EXPECT_TRUE(Shown(w->bgHomeTR));
    EXPECT_FALSE(Shown(w->bgTR));
    EXPECT_FALSE(Shown(w->btnQuit));
    // The window takes its hold on time in a level, not at home, so closing it here has none to
    // return.
    EXPECT_FALSE(w->HoldsTime()) << "nothing to hold at home";
}

TEST_F(SettingWindowTest, TheLevelStandsStillUnderTheWindowAndGetsItsTimeBackOnce) {
    Start(12);
    RunSeconds(6.5f);  // the tutorial's spotlights have run: the ambulance clock is on
    RoomInfo* room = Room();
    // The ambulance clock must be running before the window opens, or an unchanged curTime below
    // would prove nothing.
    ASSERT_TRUE(room->ambulanceStart);
    SettingWindow* w = Open();
    EXPECT_EQ(engine::Clock().TimeHolds(), 1);
    // The window stops the level in two ways: a hold on the frame clock stops time, and an operate
    // lock under its own name stops taps on the lot.
    EXPECT_TRUE(RoomMgr::Instance().StopOperateHeldBy(OperateHolder::Settings));
    const float counted = room->curTime;
    RunSeconds(5.f);
    EXPECT_FLOAT_EQ(room->curTime, counted) << "no clock of the level runs behind the window";
    // A tap on the lot goes nowhere while the window is open.
    BusView* bus = nullptr;
    // Takes a bus that is still waiting and is no ambulance, so a tap that got through to the lot
    // could show as a change of its status.
    for (const auto& [info, view] : View()->busViewDic)
        if (!view->IsAmbulance() && view->Status == BusStatus::Wait) bus = view;
    ASSERT_NE(bus, nullptr);
    finger->TapBus(bus);
    EXPECT_EQ(bus->Status, BusStatus::Wait);
    // Closed and reopened while its close still plays, then closed: one hold, one release.
    Tap(w->btnClose);
    // No time passes between the tap on close and this call, so the window reopens in the middle
    // of its closing. The count must stay 1: 0 would let the level run under an open window, and 2
    // would leave a hold after the last close.
    WindowMgr::Instance().OpenWindow("SettingWindow");
    EXPECT_EQ(engine::Clock().TimeHolds(), 1);
    w->CloseWindow();
    RunSeconds(0.4f);
    EXPECT_EQ(engine::Clock().TimeHolds(), 0);
    // Asks about the lock as a whole, not just the settings' share, so no other holder may be left
    // either.
    EXPECT_FALSE(RoomMgr::Instance().StopOperate());
    RunSeconds(1.f);
    // The hold may end at any point of the 0.4 s close, so more than the last second may have been
    // counted; the check accepts 0.6 to 1.4 s.
    EXPECT_NEAR(room->curTime - counted, 1.f, 0.4f) << "the clock runs on";
}

TEST_F(SettingWindowTest, TheTopBarsSettingsButtonOpensTheWindowUnderTheFinger) {
    Start(2);
    auto* top = TopDataWindow::Instance();
    ASSERT_TRUE(top && top->hasOpen);
    engine::Transform* button = top->transform().Find("Root/Top/btnSetting");
    ASSERT_NE(button, nullptr);
    engine::UiSystem::Get().ForceLayout();
    // The tap goes through the pointer at the button's place on the screen, so it also fails if
    // something lying over the button takes it.
    finger->TapWidget(&button->gameObject());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("SettingWindow"));
}

TEST_F(SettingWindowTest, ALanguageChosenInTheListTranslatesEveryOpenWindowAtOnce) {
    Start(1);
    // Level 1 is used because its tutorial caption is on the screen, which gives a further open
    // window whose text has to change.
    ASSERT_TRUE(GuideWindow::Instance().IsCaptionShown());
    SettingWindow* w = Open();
    Tap(w->btnLanguage);
    RunSeconds(0.4f);
    LanguageWindow* list = LanguageWindow::Instance();
    ASSERT_TRUE(list && list->hasOpen);
    ASSERT_EQ(list->Buttons().size(), 15u);
    const LangBtnView* japanese = list->ButtonOf(SystemLanguage::Japanese);
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(list->ButtonOf(SystemLanguage::English)->image->SpriteName(),
              LanguageWindow::CURRENT_SPRITE);
    engine::UiSystem::Get().ForceLayout();
    finger->TapWidget(japanese->go);
    RunSeconds(0.4f);

    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::Japanese);
    // The choice is stored as the enum's number; the fallback of -1 makes a missing key fail.
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", -1), static_cast<int>(SystemLanguage::Japanese));
    EXPECT_FALSE(list->hasOpen);
    // The settings' label and button, the tutorial's caption and the level screen.
    EXPECT_EQ(w->txtLanguage->GetText(), Translated("Language"));
    // The button shows the language's own name, not a translated word, and carries the tag "ja" so
    // that its characters get the Japanese face.
    EXPECT_EQ(w->txtBtnLanguage->GetText(), "日本語");
    EXPECT_EQ(w->txtBtnLanguage->language, "ja");
    // A path that leads nowhere, or to an object without a text, gives "<missing>", so a renamed
    // node fails the comparison and doesn't crash the test.
    auto textAt = [](BaseWindow& window, const char* path) {
        engine::Transform* t = window.transform().Find(path);
        auto* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : std::string("<missing>");
    };
    EXPECT_EQ(textAt(GuideWindow::Instance(), "imgBG/txtGuide"),
              Translated("Cars can only travel in the direction of the arrow."));
    EXPECT_EQ(textAt(*w, "BG/Title/Text"), Translated("Settings"));
    EXPECT_EQ(textAt(*w, "BG/Quit/Label"), Translated("Quit Level"));
    // The level label is built from a pattern, with "1" put in for {0}, so it must be filled in
    // again when the language changes and not just looked up.
    EXPECT_EQ(MainWindow::Instance().TopPanel().txtLevel->GetText(),
              RefLanguage::GetValueParam("LEVEL {0}", {"1"}));
}

TEST_F(SettingWindowTest, EachLanguageNameIsDrawnInItsOwnScriptsFace) {
    Start(2);
    // With Chinese as the current language, the Japanese and Traditional Chinese names would be
    // open to the wrong face, since these scripts share characters; the label's own language tag
    // has to decide.
    LanguageMgr::Instance().SetCurLang(SystemLanguage::ChineseSimplified);
    WindowMgr::Instance().OpenWindow("LanguageWindow");
    LanguageWindow* list = LanguageWindow::Instance();
    engine::TextRenderer& r = engine::TextRenderer::Get();
    const std::pair<SystemLanguage, engine::FontFace> faces[] = {
        {SystemLanguage::ChineseSimplified, engine::FontFace::CjkSC},
        {SystemLanguage::ChineseTraditional, engine::FontFace::CjkTC},
        {SystemLanguage::Japanese, engine::FontFace::CjkJP},
        {SystemLanguage::Korean, engine::FontFace::CjkKR},
        {SystemLanguage::Thai, engine::FontFace::Thai},
        {SystemLanguage::Russian, engine::FontFace::Latin},
    };
    for (const auto& [language, face] : faces) {
        const LangBtnView* view = list->ButtonOf(language);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->txtDesc->GetText(), LanguageMgr::Instance().GetLanguageDesc(language));
        const std::u32string name = engine::TextRenderer::DecodeUtf8(view->txtDesc->GetText());
        // AssignFaces returns one face per character, and the first character stands for the name.
        // The label's language is passed in, as it settles which CJK face is used.
        EXPECT_EQ(r.AssignFaces(name, 32, view->txtDesc->language)[0], face)
            << view->txtDesc->GetText();
    }
    // In the list order of the game, each name as it is (no translation).
    for (size_t i = 0; i < list->Buttons().size(); ++i)
        EXPECT_EQ(list->Buttons()[i]->lang, LanguageMgr::Instance().LanguageDic()[i].first);
    EXPECT_EQ(list->ButtonOf(SystemLanguage::ChineseSimplified)->image->SpriteName(),
              LanguageWindow::CURRENT_SPRITE);
}

TEST_F(SettingWindowTest, TheColourAidSwitchPutsAShapeOnEveryKnownBusAndWaitingPassenger) {
    Start(8);
    SettingWindow* w = Open();
    // Counts the shapes now shown on buses and on people, and on the way checks that each has its
    // owner's colour. The flag is cleared on every call, so it tells of that call alone.
    auto signs = [this](bool& anyHiddenBusShows) {
        int buses = 0, people = 0;
        anyHiddenBusShows = false;
        for (const auto& [info, view] : View()->busViewDic) {
            if (!view->colorAid) continue;
            // A hidden bus that shows its shape is reported through the flag and is also counted
            // below, so it would upset the comparison with the known buses as well.
            if (view->IsHide && view->colorAid->IsShown()) anyHiddenBusShows = true;
            if (view->colorAid->IsShown()) {
                ++buses;
                EXPECT_EQ(view->colorAid->ShownColor(), info->Color);
            }
        }
        for (const auto& [info, view] : View()->peopleViewDic)
            if (view->colorAid && view->colorAid->IsShown()) {
                ++people;
                EXPECT_EQ(view->colorAid->ShownColor(), info->Color);
            }
        return std::pair<int, int>(buses, people);
    };
    bool hiddenShows = false;
    EXPECT_EQ(signs(hiddenShows), (std::pair<int, int>(0, 0))) << "off by default";
    Tap(w->btnColorAid);
    const auto [buses, people] = signs(hiddenShows);
    int known = 0, hidden = 0;
    for (const auto& [info, view] : View()->busViewDic) {
        // Known buses are those neither hidden nor an ambulance; these must carry a shape, and no
        // others may.
        known += !view->IsHide && !view->IsAmbulance();
        hidden += view->IsHide;
    }
    // Without at least one hidden bus in the level, the check that none gives away its colour
    // would pass without testing anything.
    EXPECT_GT(hidden, 0) << "level 8 has a hidden bus";
    EXPECT_EQ(buses, known);
    EXPECT_FALSE(hiddenShows) << "a hidden bus keeps its colour secret";
    EXPECT_EQ(people, static_cast<int>(View()->peopleViewDic.size()));
    Tap(w->btnColorAid);
    // Switching off must take the shapes away from the buses and people already in the scene, not
    // just from those that come later.
    EXPECT_EQ(signs(hiddenShows), (std::pair<int, int>(0, 0)));
}

}  // namespace
}  // namespace kerbside::test

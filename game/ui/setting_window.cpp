/*
 * Connects the settings template's buttons to the stored settings and to the level running behind
 * the window. InitCtrl fills the widget pointers the other methods work on, OnPreOpen takes the
 * holds and draws, and InitMsg attaches the taps. A switch tap goes through OnSwitch into
 * SettingsMgr and comes back through Refresh, which reads the stored values again instead of
 * keeping copies. The flags holdsTime and holdsLevel record what this window still owes, so
 * ReleaseLevel and OnDestroy give back only what was taken.
 */
#include "game/ui/setting_window.h"

#include <functional>

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "game/analytics/my_event_manager.h"
#include "game/base/game_state_mgr.h"
#include "game/level/model/room_mgr.h"
#include "game/meta/piggy_bank_mgr.h"
#include "game/services/language_mgr.h"
#include "game/services/settings_mgr.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/iap_wait_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_helpers.h"
#include "game/ui/window_mgr.h"

namespace kerbside {
namespace {

using ui::Get;
using ui::Node;
using ui::Show;

// Read afresh at each call, so opening, drawing and quitting each judge by the state of that
// moment. Releasing the clock goes by holdsTime instead, because the state may have changed since
// the hold was taken.
bool InLevel() {
    return GameStateMgr::Instance().curState == GameState::Battle;
}

}  // namespace

// Leaving out a default case lets the compiler warn when a new Switch value has no icon here.
const char* SettingWindow::SwitchIcon(Switch which, bool on) {
    switch (which) {
        case Switch::Sound:
            return on ? "sound01 1" : "sound01 2";
        case Switch::Music:
            return on ? "music01 1" : "music01 2";
        case Switch::Vibrate:
            return on ? "vibrate01 1" : "vibrate01 2";
        case Switch::ColorAid:
            return on ? "shapes01 1" : "shapes01 2";
    }
    return "";
}

// A widget that is not found leaves its pointer null and the window carries on after one log line
// at most, so code that dereferences these pointers must test them first.
void SettingWindow::InitCtrl() {
    engine::GameObject* root = &gameObject();
    rootTR = Node(root, "BG");
    bgTR = Node(root, "BG/bg");
    bgHomeTR = Node(root, "BG/bgHome");
    btnRestore = Get<engine::Button>(root, "BG/btnRestore");
    btnClose = Get<engine::Button>(root, "BG/X");
    btnQuit = Get<engine::Button>(root, "BG/Quit");
    btnSound = Get<engine::Button>(root, "BG/Setting/BG/sound");
    btnMusic = Get<engine::Button>(root, "BG/Setting/BG/music");
    btnVibrate = Get<engine::Button>(root, "BG/Setting/BG/shake");
    btnColorAid = Get<engine::Button>(root, "BG/Setting/BG/colorAid");
    imgSound = Get<engine::UiImage>(root, "BG/Setting/BG/sound/Image");
    imgMusic = Get<engine::UiImage>(root, "BG/Setting/BG/music/Image");
    imgVibrate = Get<engine::UiImage>(root, "BG/Setting/BG/shake/Image");
    imgColorAid = Get<engine::UiImage>(root, "BG/Setting/BG/colorAid/Image");
    btnLanguage = Get<engine::Button>(root, "BG/language/btnLanguage");
    txtBtnLanguage = Get<engine::Text>(root, "BG/language/btnLanguage/Text");
    txtLanguage = Get<engine::Text>(root, "BG/language");
    settingTR = Node(root, "BG/Setting");
    confirmTR = Node(root, "BG/Confirm");
    if (!rootTR || !btnClose || !btnQuit || !btnSound || !btnMusic || !btnVibrate || !btnLanguage ||
        !txtBtnLanguage || !settingTR || !confirmTR)
        engine::Log::Error("[ui] SettingWindow: the template lacks one of its buttons or panels");
}

void SettingWindow::OnPreOpen() {
    // The lot takes no taps while the settings are open.
    RoomMgr::Instance().HoldOperate(OperateHolder::Settings);
    // Set in every game state, unlike holdsTime, because the operate hold and the PauseTimer
    // message go out on every open and must be undone on every close.
    holdsLevel = true;
    // Reset before Refresh draws, so the window opens on the switches and never on a confirmation
    // left from an earlier visit.
    isConfirm = false;
    Refresh();
    RefreshLanguage();
    Send::SendMsg(SendType::PauseTimer, Args(true));
    // Over a level, the level stands still: bombs, the ambulance and the turbo wait.
    if (InLevel() && !holdsTime) {
        // Skipped when holdsTime is already true: a second OnPreOpen must not take a second hold,
        // since only one ReleaseTime follows.
        engine::Clock().HoldTime();
        holdsTime = true;
    }
    if (rootTR) Util::SetScale(&rootTR->transform(), ui::IsPadScreen() ? 0.8f : 1.f);
    Show(btnRestore ? &btnRestore->gameObject() : nullptr, false);
}

void SettingWindow::OnPreClose() {
    ReleaseLevel();
}

void SettingWindow::OnDestroy() {
    // Torn down while open (the end of a game): the clock must not stay held. The managers may
    // be gone already, so nothing else is told.
    if (holdsTime) engine::Clock().ReleaseTime();
    holdsTime = false;
}

// Time and level are released under separate flags because time is held only when the window
// opened in a level. A second call finds both flags false and releases nothing more.
void SettingWindow::ReleaseLevel() {
    isConfirm = false;
    if (holdsTime) engine::Clock().ReleaseTime();
    holdsTime = false;
    if (!holdsLevel) return;
    // Cleared before the message goes out, so a handler that leads back here cannot release twice.
    holdsLevel = false;
    Send::SendMsg(SendType::PauseTimer, Args(false));
    RoomMgr::Instance().ReleaseOperate(OperateHolder::Settings);
}

// Buttons are bound only while the list is empty, so a repeated call does not make one tap act
// twice.
void SettingWindow::InitMsg() {
    auto bind = [this](engine::Button* b, std::function<void()> f) {
        // A missing button never enters the list, which is why ClearMsg can use each stored
        // pointer without a test.
        if (b) listeners.emplace_back(b, b->AddListener(std::move(f)));
    };
    if (listeners.empty()) {
        bind(btnClose, [this] { CloseWindow(); });
        bind(btnSound, [this] { OnSwitch(Switch::Sound); });
        bind(btnMusic, [this] { OnSwitch(Switch::Music); });
        bind(btnVibrate, [this] { OnSwitch(Switch::Vibrate); });
        bind(btnColorAid, [this] { OnSwitch(Switch::ColorAid); });
        bind(btnLanguage, [] { WindowMgr::Instance().OpenWindow("LanguageWindow"); });
        bind(btnQuit, [this] { OnQuit(); });
        bind(btnRestore, [this] { OnRestore(); });
    }
    // Their click comes after the toggle (OnSwitch).
    if (btnSound) btnSound->playClickSound = false;
    if (btnVibrate) btnVibrate->playClickSound = false;
    Send::RegisterMsg(SendType::LangChange, this, &SettingWindow::OnLangChange);
}

// Must run while the buttons still exist, since it calls into them. Emptying the list is what lets
// the next InitMsg bind again.
void SettingWindow::ClearMsg() {
    for (auto& [button, handle] : listeners) button->RemoveListener(handle);
    listeners.clear();
    Send::UnregisterMsg(SendType::LangChange, this, &SettingWindow::OnLangChange);
}

// Only draws: it takes isConfirm, the game state and the stored settings as they are, so it can
// follow any change to them. The backgrounds and the two panels are shown as opposites, one of
// each pair at a time.
void SettingWindow::Refresh() {
    const bool inLevel = InLevel();
    Show(bgTR, inLevel);
    Show(bgHomeTR, !inLevel);
    Show(btnQuit ? &btnQuit->gameObject() : nullptr, inLevel);
    Show(settingTR, !isConfirm);
    Show(confirmTR, isConfirm);
    const std::pair<engine::UiImage*, Switch> icons[] = {{imgSound, Switch::Sound},
                                                         {imgMusic, Switch::Music},
                                                         {imgVibrate, Switch::Vibrate},
                                                         {imgColorAid, Switch::ColorAid}};
    // With music stored as off, IsOn gives false and the image gets "music01 2".
    for (const auto& [image, which] : icons)
        if (image) image->SetSprite("UI", SwitchIcon(which, IsOn(which)));
}

// Runs on opening and again on each LangChange, so the button follows a language picked while this
// window is listening.
void SettingWindow::RefreshLanguage() {
    const SystemLanguage language = LanguageMgr::Instance().CurLang();
    if (txtBtnLanguage) {
        txtBtnLanguage->SetText(LanguageMgr::Instance().GetLanguageDesc(language));
        txtBtnLanguage->language = UIRootTwoD::LanguageCodeOf(language);
    }
    Util::SetText(txtLanguage, "Language");
}

void SettingWindow::OnLangChange(const MsgArgs&) {
    RefreshLanguage();
}

bool SettingWindow::IsOn(Switch which) {
    const SettingsMgr& settings = SettingsMgr::Instance();
    switch (which) {
        case Switch::Sound:
            return settings.OpenSound();
        case Switch::Music:
            return settings.OpenMusic();
        case Switch::Vibrate:
            return settings.OpenVibrate();
        case Switch::ColorAid:
            return settings.ColorAid();
    }
    return false;
}

// The new value is stored before Refresh, which reads it back for the icon. With sound on, a tap
// computes false, stores it, draws "sound01 2" and only then asks for the click. Music and the
// colour aid ask for no click here, as InitMsg leaves their buttons' own click setting alone.
void SettingWindow::OnSwitch(Switch which) {
    SettingsMgr& settings = SettingsMgr::Instance();
    const bool on = !IsOn(which);
    switch (which) {
        case Switch::Sound:
            settings.SetOpenSound(on);
            break;
        case Switch::Music:
            settings.SetOpenMusic(on);
            break;
        case Switch::Vibrate:
            settings.SetOpenVibrate(on);
            break;
        case Switch::ColorAid:
            settings.SetColorAid(on);
            break;
    }
    Refresh();
    // Felt and heard only when switched on: the buzz and the click come after the toggle.
    if (which == Switch::Vibrate) settings.Vibrate(engine::HapticPreset::LightImpact);
    if (which == Switch::Sound || which == Switch::Vibrate) ui::ClickSound();
}

// The first tap only sets isConfirm and swaps the panels; the second finds it set and quits.
// Outside a level a tap does nothing.
void SettingWindow::OnQuit() {
    if (!InLevel()) return;
    if (!isConfirm) {
        isConfirm = true;
        Refresh();
        return;
    }
    // The level's numbers are read before RoomViewClear and the state switch go out. Without a
    // current room only this report is skipped, and the quit still goes through.
    if (RoomInfo* room = RoomMgr::Instance().GetCurRoom())
        MyEventManager::Instance().LevelQuitHandle(room->Level, room->SubLv, room->RandomLv,
                                                   room->RandomSubLv, room->LoopRound);
    PiggyBankMgr::Instance().WinStreakSet(0);
    Send::SendMsg(SendType::RoomViewClear);
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

// The wait window is asked for first, so it comes before any answer to the restore.
void SettingWindow::OnRestore() {
    IAPWaitWindow::ShowWindow();
    MyIAPManager::Instance().RestorePurchase();
}

}  // namespace kerbside

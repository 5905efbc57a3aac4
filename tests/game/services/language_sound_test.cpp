/*
 * Checks how the game picks and stores its language, how texts already on screen follow a switch,
 * and how volumes and play counts react to settings, repeated requests and a replaced audio
 * device. The code under test works through process-wide state (preferences, message
 * registrations, scene, language table, clock), so the fixtures rebuild what they use before each
 * test. The translation fixture extends the language one and runs its setup first, which gives it
 * the same in-memory store and change counter.
 */
#include <gtest/gtest.h>

#include "engine/core/frame_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text.h"
#include "game/base/send.h"
#include "game/data/d2_table_mgr.h"
#include "game/data/ref_language.h"
#include "game/services/lang_proxy.h"
#include "game/services/language_mgr.h"
#include "game/services/settings_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/services/util.h"

namespace kerbside {
namespace {

// The part after "zh" decides the script: TW and Hant give Traditional, while CN, Hans or nothing
// give Simplified. Both "-" and "_" separate the parts, case does not matter ("TR"), and "in" is
// the old code for Indonesian. Polish has an enum value, yet its locale maps to English, as does
// an empty one.
TEST(LanguageMgrTest, DeviceLocales) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh-CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-TW", SystemLanguage::ChineseTraditional},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"pl", SystemLanguage::English},
        {"pl-PL", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"pt_BR", SystemLanguage::Portuguese},
        {"ja-JP", SystemLanguage::Japanese},
        {"in", SystemLanguage::Indonesian},
        {"TR", SystemLanguage::Turkish},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageMgr::FromLocale(c.locale), c.language) << c.locale;
}

class LanguageMgrInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        Send::ResetForTests();
        LanguageMgr::ResetInstanceForTests();
        Send::RegisterMsg(SendType::LangChange,
                          BroadcastCallBack(this, 1, [this](const MsgArgs&) { changes++; }));
    }
    void TearDown() override {
        LanguageMgr::SetDeviceLocaleSource(nullptr);
        // The registered callback captures this fixture object, so it has to be dropped before the
        // object is destroyed.
        Send::ResetForTests();
    }
    int changes = 0;
};

// With no stored value, Init maps the device's "zh", writes the enum number under CurLanguage and
// sends LangChange exactly once. The -1 default would show a value that was never written.
TEST_F(LanguageMgrInitTest, AFirstStartTakesTheDeviceLanguageAndStoresIt) {
    LanguageMgr::SetDeviceLocaleSource([] { return std::string("zh"); });
    LanguageMgr::Instance().Init();
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(engine::Prefs().GetInt("CurLanguage", -1),
              static_cast<int>(SystemLanguage::ChineseSimplified));
    EXPECT_EQ(changes, 1);
}

TEST_F(LanguageMgrInitTest, AStoredLanguageWinsAndAnUnreadableOneIsEnglish) {
    LanguageMgr::SetDeviceLocaleSource([] { return std::string("de"); });
    engine::Prefs().SetInt("CurLanguage", static_cast<int>(SystemLanguage::Thai));
    LanguageMgr::Instance().Init();
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::Thai);
    // Polish is a real enum value that the game does not offer, and 999 lies outside the enum.
    // Both take the same path: one logged error, then English. The log capture sits inside the
    // loop so that each value is counted alone.
    for (int stored : {static_cast<int>(SystemLanguage::Polish), 999}) {
        engine::Prefs().SetInt("CurLanguage", stored);
        engine::LogCapture log;
        LanguageMgr::Instance().Init();
        EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::English) << stored;
        EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(LanguageMgr::Instance().GetLanguageDesc(SystemLanguage::Japanese), "日本語");
    EXPECT_EQ(LanguageMgr::Instance().GetLanguageDesc(SystemLanguage::Polish), "English");
    EXPECT_EQ(LanguageMgr::Instance().LanguageDic().size(), 15u);
}

class LangProxyTest : public LanguageMgrInitTest {
protected:
    void SetUp() override {
        // The base setup comes first because it resets the language manager, which would discard a
        // language chosen earlier.
        LanguageMgrInitTest::SetUp();
        engine::Scene::Get().Clear();
        RefLanguage::cacheMap.Clear();
        // The key is the English text itself and the table has columns for DE and FR only, so in
        // English a text shows its key with the arguments filled in.
        D2TableMgr::LoadByTable(RefLanguage::cacheMap,
                                D2TableMgr::LoadTableByText("language",
                                                            "c\nKey\tDE\tFR\n"
                                                            "LEVEL {0}\tLEVEL {0}\tNIVEAU {0}\n"
                                                            "Settings\tEinstellungen\tParamètres\n",
                                                            2, 3));
        LanguageMgr::Instance().SetCurLang(SystemLanguage::English);
    }
    void TearDown() override {
        engine::Scene::Get().Clear();
        RefLanguage::cacheMap.Clear();
        LanguageMgrInitTest::TearDown();
    }
};

TEST_F(LangProxyTest, SwitchingTheLanguageRetranslatesEveryText) {
    auto* title = engine::GameObject::Create("title")->AddComponent<engine::Text>();
    auto* level = engine::GameObject::Create("level")->AddComponent<engine::Text>();
    Util::SetText(title, "Settings");
    // The pattern and its argument must be remembered, not just the finished "LEVEL 12": a switch
    // to French looks up "LEVEL {0}", finds "NIVEAU {0}" and fills in 12 again.
    Util::SetTextFormatArgs(level, "LEVEL {0}", 12);
    EXPECT_EQ(title->GetText(), "Settings");
    EXPECT_EQ(level->GetText(), "LEVEL 12");
    LanguageMgr::Instance().SwitchLanguage(SystemLanguage::French);
    EXPECT_EQ(title->GetText(), "Paramètres");
    EXPECT_EQ(level->GetText(), "NIVEAU 12");
    LanguageMgr::Instance().SwitchLanguage(SystemLanguage::Polish);
    EXPECT_EQ(level->GetText(), "LEVEL 12");
    Util::SetText(nullptr, "Settings");  // a missing widget: nothing
}

TEST_F(LangProxyTest, AnAuthoredTextIsTranslatedWhenItsProxyWakes) {
    LanguageMgr::Instance().SetCurLang(SystemLanguage::German);
    engine::GameObject* go = engine::GameObject::Create("label");
    // The text is set before the proxy is added, since the proxy uses what it finds on waking as
    // the key to translate.
    go->AddComponent<engine::Text>()->SetText("Settings");
    go->AddComponent<LangProxy>();
    EXPECT_EQ(go->GetComponent<engine::Text>()->GetText(), "Einstellungen");
    engine::GameObject::DestroyImmediate(go);
    LanguageMgr::Instance().SetCurLang(SystemLanguage::French);  // the gone proxy hears nothing
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetPrefs(engine::PrefStore::OpenInMemory());
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
        // The sound manager's musicBg and soundGo objects live in the scene, so the scene is
        // cleared before Instance() is called.
        engine::Scene::Get().Clear();
        SoundMgr::SetDevice(engine::AudioDevice::CreateNull());
        SettingsMgr::ResetInstanceForTests();
        sound = SoundMgr::Instance();
        sound->Init();
        SettingsMgr::Instance().Init();
    }
    void TearDown() override { engine::Scene::Get().Clear(); }
    SoundMgr* sound = nullptr;
};

TEST_F(SoundTest, SwitchingEffectsOffSilencesThemAndOnRestoresTheVolume) {
    engine::AudioDevice& device = SoundMgr::Device();
    EXPECT_NE(engine::Scene::Get().Find("SoundMgr/musicBg"), nullptr);
    EXPECT_NE(engine::Scene::Get().Find("SoundMgr/soundGo"), nullptr);
    SettingsMgr::Instance().SetOpenSound(false);
    EXPECT_EQ(engine::Prefs().GetInt("OpenSound", -1), 0);
    EXPECT_EQ(device.Volume(sound->SoundSource()), 0.f);
    int before = sound->PlayedCount();
    sound->PlaySound("LnterfaceClick");
    EXPECT_EQ(sound->PlayedCount(), before + 1);  // recorded, not heard
    // Playing an effect can set the source's volume, as the Small type does below, so this checks
    // that PlaySound leaves a switched-off source at 0.
    EXPECT_EQ(device.Volume(sound->SoundSource()), 0.f);
    SettingsMgr::Instance().SetOpenSound(true);
    EXPECT_FLOAT_EQ(device.Volume(sound->SoundSource()), 0.75f);
}

TEST_F(SoundTest, TheSameEffectTwiceInOneFramePlaysOnce) {
    // Starts a new frame, so that an effect played earlier cannot swallow the first request here.
    engine::Clock().Advance(0.016f);
    int before = sound->PlayedCount();
    sound->PlaySound("上车");
    sound->PlaySound("上车");
    EXPECT_EQ(sound->PlayedCount(), before + 1);
    engine::Clock().Advance(0.016f);
    sound->PlaySound("上车");
    EXPECT_EQ(sound->PlayedCount(), before + 2);
}

TEST_F(SoundTest, VolumeTypesAndMissingSounds) {
    engine::AudioDevice& device = SoundMgr::Device();
    engine::Clock().Advance(0.016f);
    sound->PlaySound("金币", 1.2f, SoundVolumType::Small);
    EXPECT_FLOAT_EQ(device.Volume(sound->SoundSource()), 0.2f);
    engine::LogCapture log;
    sound->PlaySound("NoSuchSound");
    EXPECT_TRUE(log.Contains("Failed Load_Music from Sound/NoSuchSound"));
    SettingsMgr::Instance().SetOpenMusic(false);
    sound->PlayMusic("BGM");
    EXPECT_EQ(device.Volume(sound->BgSource()), 0.f);
}

TEST_F(SoundTest, ADeviceSetWhileTheGameRunsTakesOverTheMusicAndTheVolumes) {
    SettingsMgr::Instance().SetOpenSound(false);
    sound->PlayMusic("BGM");
    ASSERT_TRUE(SoundMgr::Device().IsPlaying(sound->BgSource()));
    SoundMgr::SetDevice(engine::AudioDevice::CreateNull());
    // The device and the source ids are fetched again after the swap, because those read before it
    // belong to the replaced device.
    engine::AudioDevice& device = SoundMgr::Device();
    ASSERT_NE(sound->BgSource(), 0u);
    EXPECT_TRUE(device.IsPlaying(sound->BgSource()));
    EXPECT_GT(sound->GetMusicLength(), 0.f);
    EXPECT_EQ(device.Volume(sound->SoundSource()), 0.f);  // effects stay off
    engine::Clock().Advance(0.016f);
    const int before = sound->PlayedCount();
    sound->PlaySound("金币");
    EXPECT_EQ(sound->PlayedCount(), before + 1);
}

}  // namespace
}  // namespace kerbside

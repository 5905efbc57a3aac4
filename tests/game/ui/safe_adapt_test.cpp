// The notch shift of interface panels: which systems and screens move a panel, and by how much.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ui/safe_adapt.h"

namespace kerbside {
namespace {

// The number is read from behind the first dash, so "8.1.0" and the digits of the build name don't
// disturb it: "API-27 (" gives 27. Text without a dash, or with letters right after it as in
// "x-abc", gives 1000, a number high enough to count as a new system.
TEST(SafeAdaptTest, ReadsTheSystemVersionAfterTheFirstDash) {
    struct Case {
        const char* description;
        int version;
    } cases[] = {
        {"Android OS 8.1.0 / API-27 (OPM1.171019.011)", 27},
        {"Android OS 10 / API-29 (QKQ1.190910.002)", 29},
        {"Android OS 4.4 / API-19 (KOT49H)", 19},
        {"Linux", 1000},
        {"", 1000},
        {"x-abc", 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeAdapt::ParseSdkVersion(c.description), c.version) << c.description;
}

TEST(SafeAdaptTest, ClassifiesScreensByTheirShape) {
    EXPECT_EQ(SafeAdapt::Classify(1536, 2048), SafeAdapt::Device::Ipad);    // 0.75
    EXPECT_EQ(SafeAdapt::Classify(1080, 1920), SafeAdapt::Device::Phone);   // 0.5625
    // Width over height decides, and 0.5 itself already belongs to PhoneX; 1080 by 2340 is about
    // 0.46.
    EXPECT_EQ(SafeAdapt::Classify(1000, 2000), SafeAdapt::Device::PhoneX);  // exactly 0.5
    EXPECT_EQ(SafeAdapt::Classify(1080, 2340), SafeAdapt::Device::PhoneX);
}

class SafeAdaptPanelTest : public ::testing::Test {
protected:
    // The system description and the screen size are global, so they are put back here or the next
    // test would start with this one's phone.
    void TearDown() override {
        engine::Scene::Get().Clear();
        engine::UiSystem::Get().SetScreenSize(1080, 1920);
        SafeAdapt::SetOsDescription("Linux");
    }
    // A panel at y = 100 that wakes a SafeAdapt on the given system and screen.
    static float PanelYAfterAdapt(const char* os, int w, int h) {
        // System and screen are set before the component is added, because the shift has already
        // happened when AddComponent returns.
        SafeAdapt::SetOsDescription(os);
        engine::UiSystem::Get().SetScreenSize(w, h);
        engine::GameObject* panel = engine::GameObject::Create("Panel");
        panel->AddComponent<engine::RectTransform>()->anchoredPosition = {0.f, 100.f};
        panel->AddComponent<SafeAdapt>(-88.f);
        return panel->GetComponent<engine::RectTransform>()->anchoredPosition.y;
    }
};

// The offset is added to y, so 100 - 88 = 12. The other three cases each break one condition: a
// 1080 by 1920 screen, API 29, and a system without a number.
TEST_F(SafeAdaptPanelTest, OnlyTallScreensOfOldSystemsMoveThePanel) {
    EXPECT_FLOAT_EQ(PanelYAfterAdapt("Android OS 8.1.0 / API-27 (OPM1)", 1080, 2340), 12.f);
    EXPECT_FLOAT_EQ(PanelYAfterAdapt("Android OS 8.1.0 / API-27 (OPM1)", 1080, 1920), 100.f);
    EXPECT_FLOAT_EQ(PanelYAfterAdapt("Android OS 10 / API-29 (QKQ1)", 1080, 2340), 100.f);
    EXPECT_FLOAT_EQ(PanelYAfterAdapt("Linux", 1080, 2340), 100.f);
}

TEST_F(SafeAdaptPanelTest, APanelWithoutRectIsLogged) {
    SafeAdapt::SetOsDescription("Android OS 7.0 / API-24 (NRD90M)");
    engine::LogCapture log;
    engine::GameObject::Create("Bare")->AddComponent<SafeAdapt>();
    EXPECT_TRUE(log.Contains("RectTransfrom is null!"));
}

}  // namespace
}  // namespace kerbside

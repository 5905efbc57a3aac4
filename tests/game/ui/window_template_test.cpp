// Window content: every window template the game ships builds cleanly, and bad settings in a
// template are logged and replaced by defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/scene/scene_template.h"
#include "game/ui/window_info.h"
#include "window_test_support.h"

namespace kerbside::testing {
namespace {

namespace fs = std::filesystem;

// Both tests run on the started game that WindowTest sets up. The first takes window names from
// the files in the source ui folder and asks WindowMgr for each, while the second hands JSON
// straight to WindowInfo::Read with no window involved. Each case gets its own LogCapture, made
// before the call it watches.
class WindowTemplateTest : public WindowTest {};

TEST_F(WindowTemplateTest, EveryShippedWindowTemplateBuildsWithoutAnError) {
    RegisterWindowComponents();
    fs::path folder = fs::path(KERBSIDE_SOURCE_RESOURCES) / "ui";
    int windows = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string file = entry.path().filename().string();
        if (!file.starts_with("Win_") || entry.path().extension() != ".json") continue;
        // The stem drops ".json" and substr(4) drops "Win_", so Win_Shop.json asks for the window
        // "Shop".
        std::string name = entry.path().stem().string().substr(4);
        engine::LogCapture log;
        BaseWindow* window = WindowMgr::Instance().GetWindow(name);
        // A null window ends the test here because the checks below dereference it; their failures
        // let the loop go on.
        ASSERT_NE(window, nullptr) << file << " gives no window";
        EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0) << file;
        EXPECT_EQ(log.CountOf(engine::LogLevel::Warning), 0) << file;
        EXPECT_NE(window->gameObject().GetComponent<WindowInfo>(), nullptr)
            << file << " has no WindowInfo";
        windows++;
    }
    // Without this, a folder with no matching file would pass unchecked.
    EXPECT_GE(windows, 1);
    // The loop misses these two: they lack the "Win_" prefix and sit in a subfolder, which
    // directory_iterator does not enter.
    for (const char* prefab : {"WindowMask", "WindowClose"})
        EXPECT_TRUE(engine::Resources::LoadTemplate(std::string("ui/Prefab/") + prefab)) << prefab;
}

TEST_F(WindowTemplateTest, BadWindowSettingsAreLoggedAndKeepTheirDefaults) {
    struct Case {
        const char* block;
        const char* error;
    } cases[] = {
        {R"({"windowType": "Sideways"})", "[ui] WindowInfo: bad value in field windowType"},
        {R"({"windowType": 7})", "[ui] WindowInfo: bad value in field windowType"},
        {R"({"openAnimType": true})", "[ui] WindowInfo: bad value in field openAnimType"},
        {R"({"defaultPos": [1, 2]})", "[ui] WindowInfo: bad vector in field defaultPos"},
        {R"({"animTime": -1})", "[ui] WindowInfo: negative animTime, using 0.3"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        WindowInfo info;
        info.Read(nlohmann::json::parse(c.block));
        EXPECT_TRUE(log.Contains(c.error)) << c.block;
        // Every case checks all four fields, so one bad value must not disturb the others.
        EXPECT_EQ(info.windowType, WindowType::Normal) << c.block;
        EXPECT_EQ(info.openAnimType, OpenAnimType::None) << c.block;
        EXPECT_EQ(info.defaultPos, glm::vec3(0.f)) << c.block;
        EXPECT_FLOAT_EQ(info.animTime, 0.3f) << c.block;
    }
    WindowInfo good;
    // Here windowType comes as a number and openAnimType as a name, so both spellings are covered.
    good.Read(
        nlohmann::json::parse(R"({"windowType": 1, "openAnimType": "ScaleAndAlpha", "maskAlpha": 4,
                                        "openPos": [0, 10, 0], "group": 3})"));
    EXPECT_EQ(good.windowType, WindowType::Modal);
    EXPECT_EQ(good.openAnimType, OpenAnimType::ScaleAndAlpha);
    // The block asks for 4, and the value is held to 1.
    EXPECT_FLOAT_EQ(good.maskAlpha, 1.f);
    EXPECT_EQ(good.openPos, glm::vec3(0.f, 10.f, 0.f));
    EXPECT_EQ(good.group, 3);
}

}  // namespace
}  // namespace kerbside::testing

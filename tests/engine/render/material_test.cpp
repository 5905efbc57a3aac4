// Materials from content: every field optional, bad fields logged and left at their defaults.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/material.h"

namespace engine {
namespace {

// Runs JSON text through Materials::Parse and checks both the material that comes back and what a
// LogCapture collected meanwhile. Good input must give the exact values with no error logged,
// while each bad input must give its own message and leave the checked fields equal to those of a
// default-built Material. The last test goes through Materials::Load instead, whose cache outlives
// a single call and so is emptied at the end.
TEST(Material, ReadsEveryField) {
    LogCapture log;
    const Material m = Materials::Parse(
        R"({"color": "#FF800040", "emission": [0.2, 0.1, 0], "transparent": true, "doubleSided": true,
            "lit": false, "specular": 0.5, "rim": 9})",
        "Material/Test");
    EXPECT_EQ(log.CountOf(LogLevel::Error), 0);
    EXPECT_FLOAT_EQ(m.color.r, 1.f);
    // The hex digits read as RRGGBBAA: 80 is 128 for green, and the last pair, 40, is 64 for
    // alpha.
    EXPECT_NEAR(m.color.g, 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(m.color.a, 64.f / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(m.emission.x, 0.2f);
    EXPECT_TRUE(m.transparent);
    EXPECT_TRUE(m.doubleSided);
    EXPECT_FALSE(m.lit);
    EXPECT_FLOAT_EQ(m.specular, 0.5f);
    EXPECT_FLOAT_EQ(m.rim, 4.f);  // clamped
}

TEST(Material, BadContentIsLoggedAndKeepsTheDefaults) {
    const Material defaults;
    const struct {
        const char* json;
        const char* logged;
    } cases[] = {
        {R"({"color": "#12345"})", "Render: material M: bad \"color\""},
        {R"({"color": [1, "a", 0]})", "Render: material M: bad \"color\""},
        {R"({"emission": "red"})", "Render: material M: bad \"emission\""},
        {R"({"lit": "yes"})", "Render: material M: \"lit\" should be true or false"},
        {R"({"specular": "high"})", "Render: material M: \"specular\" should be a number"},
        {R"({"texture": 3})", "Render: material M: \"texture\" should be a resource path"},
        {R"([1, 2])", "Render: material M is not a JSON object; using the default"},
        {R"({"color": )", "Render: material M is not valid JSON; using the default"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, since two cases expect the same message and an earlier
        // one could otherwise satisfy the later check.
        LogCapture log;
        const Material m = Materials::Parse(c.json, "M");
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        EXPECT_EQ(m.color, defaults.color) << c.json;
        EXPECT_EQ(m.lit, defaults.lit) << c.json;
        EXPECT_EQ(m.specular, defaults.specular) << c.json;
        EXPECT_EQ(m.texture, nullptr) << c.json;
    }
}

TEST(Material, AMissingFileGivesTheDefaultOnceLogged) {
    LogCapture log;
    const MaterialPtr a = Materials::Load("Material/Nowhere/none");
    // The failed load is remembered: the second call returns the same pointer and adds no second
    // error.
    const MaterialPtr b = Materials::Load("Material/Nowhere/none");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->color, glm::vec4(1.f));
    EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
    Materials::ClearCache();
}

}  // namespace
}  // namespace engine

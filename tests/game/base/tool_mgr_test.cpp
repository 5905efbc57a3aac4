/*
 * Exercises the shared helpers: random draws, time and colour text, rotation and curve maths,
 * encryption, Base64 and delayed callbacks. Random tests seed the one ToolMgr instance first,
 * because its generators carry over from test to test. The maths and text helpers are static and
 * need no setup. The delay test has to drive time itself: it advances a FrameClock and passes it
 * to the coroutine host's Tick.
 */
#include "game/base/tool_mgr.h"

#include <gtest/gtest.h>

#include "engine/core/frame_clock.h"
#include "engine/scene/scene.h"
#include "game/base/co_delegator.h"

namespace kerbside {
namespace {

TEST(ToolMgrTest, WeightedChoiceNeverDrawsAZeroWeight) {
    ToolMgr::Instance().Seed(7);
    std::vector<char> items{'a', 'b', 'c'};
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ToolMgr::Instance().RandomWithWeight(items, {0, 5, 0}), 'b');
    engine::LogCapture log;
    // Two weights for three items do not match, so the first item is returned and the mismatch
    // logged; an empty list gives the type's default value.
    EXPECT_EQ(ToolMgr::Instance().RandomWithWeight(items, {1, 1}), 'a');
    EXPECT_TRUE(log.Contains("list and weight count is unique"));
    EXPECT_EQ(ToolMgr::Instance().RandomWithWeight(std::vector<int>{}, {}), 0);
    EXPECT_TRUE(log.Contains("getrandom list is null"));
    EXPECT_EQ(ToolMgr::Instance().RandomWithWeight(items, {0, 0, 0}), '\0');  // all weights 0
}

TEST(ToolMgrTest, WeightedChoiceFollowsTheWeights) {
    ToolMgr::Instance().Seed(11);
    int counts[2] = {0, 0};
    for (int i = 0; i < 4000; ++i)
        counts[ToolMgr::Instance().RandomWithWeight(std::vector<int>{0, 1}, {1, 3})]++;
    // The expected share is 3 / (1 + 3) = 0.75. Over 4000 draws its standard deviation is about
    // 0.007, so 0.04 leaves wide room.
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.04);
}

TEST(ToolMgrTest, RandomAndRemoveTakesEachElementOnce) {
    ToolMgr::Instance().Seed(3);
    std::vector<int> list{1, 2, 3, 4};
    std::vector<int> drawn;
    while (!list.empty()) drawn.push_back(ToolMgr::Instance().RandomAndRemove(list));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ToolMgr::Instance().RandomAndRemove(list), 0);
}

TEST(ToolMgrTest, TheSeedRepeatsTheDraws) {
    auto draw = [] {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(ToolMgr::Instance().Range(0, 1000));
        return out;
    };
    ToolMgr::Instance().Seed(42);
    auto first = draw();
    ToolMgr::Instance().Seed(42);
    EXPECT_EQ(draw(), first);
}

TEST(ToolMgrTest, DrawsForLooksLeaveThePlaysDrawsAlone) {
    ToolMgr& tool = ToolMgr::Instance();
    tool.Seed(42);
    std::vector<int> plain;
    for (int i = 0; i < 20; ++i) plain.push_back(tool.Range(0, 1000));
    tool.Seed(42);
    std::vector<int> mixed, looks;
    for (int i = 0; i < 20; ++i) {
        // Cosmetic draws come from a sequence of their own, so putting them between the others
        // must not shift what Range returns.
        looks.push_back(tool.CosmeticRange(0, 1000));  // an emoji, a colour flicker
        mixed.push_back(tool.Range(0, 1000));
    }
    EXPECT_EQ(mixed, plain);
    tool.Seed(42);
    for (int v : looks) EXPECT_EQ(tool.CosmeticRange(0, 1000), v) << "the seed repeats them too";
    EXPECT_EQ(tool.CosmeticRangeWithMax(3, 3), 3);
    EXPECT_EQ(tool.CosmeticRange(5, 2), 5);
}

TEST(ToolMgrTest, RangesKeepTheirBounds) {
    ToolMgr& t = ToolMgr::Instance();
    t.Seed(5);
    bool sawMax = false;
    for (int i = 0; i < 500; ++i) {
        int r = t.Range(2, 5);
        EXPECT_TRUE(r >= 2 && r < 5);
        int m = t.RangeWithMax(2, 5);
        EXPECT_TRUE(m >= 2 && m <= 5);
        // Four values are possible, so missing 5 in 500 draws has a chance of 0.75 to the power
        // 500, practically none.
        sawMax |= m == 5;
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(t.Range(4, 4), 4);
}

// Fractions of a second are cut, not rounded, so 59.9 gives 00:59. Minutes do not roll over into
// hours: 4500 / 60 is 75. At zero the flag chooses between dashes and 00:00.
TEST(ToolMgrTest, TimeDescriptions) {
    struct Case {
        float seconds;
        bool zero;
        const char* text;
    } cases[] = {{0.f, false, "--:--"},  {0.f, true, "00:00"},    {59.9f, false, "00:59"},
                 {65.f, false, "01:05"}, {600.f, false, "10:00"}, {4500.f, false, "75:00"},
                 {599.f, false, "09:59"}};
    for (const Case& c : cases)
        EXPECT_EQ(ToolMgr::GetTimeDesc(c.seconds, c.zero), c.text) << c.seconds;
}

TEST(ToolMgrTest, AnglesAndRotations) {
    EXPECT_FLOAT_EQ(ToolMgr::NormalizeAngle180(190.f), -170.f);
    EXPECT_FLOAT_EQ(ToolMgr::NormalizeAngle180(-190.f), 170.f);
    EXPECT_FLOAT_EQ(ToolMgr::NormalizeAngle180(180.f), 180.f);
    EXPECT_FLOAT_EQ(ToolMgr::NormalizeAngle180(720.f), 0.f);
    // True turns in the xz plane: the offset (1, 0) from the centre becomes (0, 1), giving x = 1
    // and z = 2. False does the same in xy and takes z from the centre.
    glm::vec3 r = ToolMgr::GetRotPos({2, 5, 1}, {1, 0, 1}, 90.f, true);
    EXPECT_NEAR(r.x, 1.f, 1e-5f);
    EXPECT_NEAR(r.y, 0.f, 1e-5f);  // the off-plane coordinate comes from the centre
    EXPECT_NEAR(r.z, 2.f, 1e-5f);
    r = ToolMgr::GetRotPos({2, 0, 9}, {1, 0, 0}, 90.f, false);
    EXPECT_NEAR(r.x, 1.f, 1e-5f);
    EXPECT_NEAR(r.y, 1.f, 1e-5f);
    EXPECT_NEAR(r.z, 0.f, 1e-5f);
}

TEST(ToolMgrTest, BezierEndsExactlyOnTheEnd) {
    auto pts = ToolMgr::Bezier({0, 0, 0}, {5, 10, 0}, {10, 0, 0}, 10.f);
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_EQ(pts.front(), glm::vec3(0.f));
    // With t = i / 10 the tenth point would sit at 0.9, so the last one has to be the end itself.
    EXPECT_EQ(pts.back(), glm::vec3(10, 0, 0));
    EXPECT_NEAR(pts[5].x, 5.f, 1e-5f);  // t = 0.5
    EXPECT_NEAR(pts[5].y, 5.f, 1e-5f);
}

TEST(ToolMgrTest, HexColours) {
    glm::vec4 c = ToolMgr::HexToColor("#676767FF");
    EXPECT_NEAR(c.r, 0x67 / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 1.f);
    EXPECT_FLOAT_EQ(ToolMgr::HexToColor("#FF000080").a, 128 / 255.f);
    EXPECT_FLOAT_EQ(ToolMgr::HexToColor("#00FF00").a, 1.f);
    engine::LogCapture log;
    for (const char* bad : {"676767FF", "#67676", "#GG6767FF", ""})
        EXPECT_EQ(ToolMgr::HexToColor(bad), glm::vec4(0.f));
    EXPECT_TRUE(log.Contains("Hex #GG6767FF To Color Failed!"));
}

TEST(ToolMgrTest, AesRoundTripAndFailures) {
    std::vector<uint8_t> key = ToolMgr::GenerateRandomIV(32);
    ASSERT_EQ(key.size(), 32u);
    std::vector<uint8_t> iv;
    std::string plain = R"({"Lv":12,"SubLv":2,"text":"日本語"})";
    std::vector<uint8_t> cipher = ToolMgr::EncryptData(plain, key, iv);
    ASSERT_EQ(iv.size(), 16u);
    EXPECT_EQ(cipher.size() % 16, 0u);
    EXPECT_EQ(ToolMgr::DecryptData(cipher, key, iv), plain);

    // Decryption gets only the text and the key here, so the packed text must carry the IV.
    std::string packed = ToolMgr::EncryptPacked(plain, key);
    EXPECT_EQ(ToolMgr::DecryptPacked(packed, key), plain);

    engine::LogCapture log;
    std::vector<uint8_t> wrong = ToolMgr::GenerateRandomIV(32);
    auto result = ToolMgr::DecryptData(cipher, wrong, iv);  // almost always fails the padding check
    // A wrong key can pass the padding check by chance, so a result is allowed as long as it
    // differs from the plain text.
    if (result) {
        EXPECT_NE(*result, plain);
    }
    EXPECT_FALSE(ToolMgr::DecryptData(cipher, std::vector<uint8_t>(7, 1), iv).has_value());
    EXPECT_FALSE(ToolMgr::DecryptPacked(ToolMgr::ToBase64String({1, 2, 3}), key)
                     .has_value());  // under 16 bytes
    EXPECT_FALSE(ToolMgr::DecryptPacked("not base64!", key).has_value());
    EXPECT_TRUE(ToolMgr::EncryptData(plain, std::vector<uint8_t>(5, 0), iv).empty());
    // The IV from the earlier encryption is cleared on failure, so a stale one cannot be paired
    // with an empty cipher.
    EXPECT_TRUE(iv.empty());
    EXPECT_GE(log.CountOf(engine::LogLevel::Error), 5);
}

TEST(ToolMgrTest, Base64) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {{{}, ""},
                 {{'f'}, "Zg=="},
                 {{'f', 'o'}, "Zm8="},
                 {{'f', 'o', 'o'}, "Zm9v"},
                 {{0xff, 0xfe}, "//4="}};
    // The last row traces as bits 111111 111111 1110, the final group padded with two zero bits to
    // 111000: indices 63, 63 and 56 give //4, and one = fills the group.
    for (const Case& c : cases) {
        EXPECT_EQ(ToolMgr::ToBase64String(c.bytes), c.text);
        EXPECT_EQ(ToolMgr::FromBase64String(c.text), c.bytes) << c.text;
    }
    engine::LogCapture log;
    EXPECT_FALSE(ToolMgr::FromBase64String("Zg=").has_value());
    EXPECT_FALSE(ToolMgr::FromBase64String("Z$==").has_value());
    EXPECT_EQ(ToolMgr::FromBase64String("Zm9v\n"), (std::vector<uint8_t>{'f', 'o', 'o'}));
}

TEST(ToolMgrTest, DelayCallBackFiresAfterTheGameTimeAndCanBeCancelled) {
    engine::Scene::Get().Clear();
    engine::FrameClock clock;
    int fired = 0;
    ToolMgr::Instance().DelayCallBack([&] { fired++; }, 0.5f);
    engine::RoutineHandle cancelled =
        ToolMgr::Instance().DelayCallBack([&] { fired += 100; }, 0.5f);
    CoDelegator::StopCoroutine(cancelled);
    // Four steps of 0.1 reach 0.4 s, short of 0.5. The paused steps add nothing, and the last 0.15
    // brings it to 0.55.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(0.1f);
        CoDelegator::Instance()->Host().Tick(clock);
    }
    EXPECT_EQ(fired, 0);
    clock.SetTimeScale(0.f);  // paused game time: nothing fires
    for (int i = 0; i < 10; ++i) {
        clock.Advance(0.1f);
        CoDelegator::Instance()->Host().Tick(clock);
    }
    EXPECT_EQ(fired, 0);
    clock.SetTimeScale(1.f);
    clock.Advance(0.15f);
    CoDelegator::Instance()->Host().Tick(clock);
    // A result of 1, not 101, also shows that the stopped callback did not run.
    EXPECT_EQ(fired, 1);
    engine::Scene::Get().Clear();
}

}  // namespace
}  // namespace kerbside

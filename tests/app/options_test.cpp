// The command line: every value is checked, and a malformed or out-of-range one is refused with
// a message naming the flag (the executable then exits with code 2).
#include "app/options.h"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

// One refused command line: the arguments go to ParseOptions as they stand, and message is the
// whole expected error text, not a part of it.
struct RefusedCase {
    std::vector<std::string> args;
    const char* message;
};

class RefusedOptionTest : public ::testing::TestWithParam<RefusedCase> {};

// Runs once for each RefusedCase listed below. The error is compared in full, so rewording a
// message in the parser means changing the constant here too.
TEST_P(RefusedOptionTest, IsRefusedWithAMessageNamingTheFlag) {
    std::string error;
    EXPECT_FALSE(ParseOptions(GetParam().args, &error).has_value());
    EXPECT_EQ(error, GetParam().message);
}

// The bounds named in these messages are inclusive: 0.001 and 1000000000 are themselves accepted
// in the test of valid values below.
const char* DT = "--fixed-dt needs seconds from 0.001 to 0.1";
const char* FRAMES = "--frames needs a whole number of frames from 0 to 1000000000";
const char* SEED = "--seed needs a whole number from 0 to 18446744073709551615";
const char* LEVEL = "--level needs L or L:S (S from 1 to 3)";

// Several values are refused for their form, not their size: 0x1p-4 is 0.0625 and " 0.02" is 0.02,
// both within 0.001 to 0.1, but hex notation and leading space are not taken. The seed
// 18446744073709551616 is 2^64, one more than 64 bits hold. A flag at the end with no value gets
// the same message as a bad value, and 5-3 fails because the range runs backwards.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedOptionTest,
    ::testing::Values(
        RefusedCase{{"--fixed-dt", "1e-30"}, DT}, RefusedCase{{"--fixed-dt", "0"}, DT},
        RefusedCase{{"--fixed-dt", "nan"}, DT}, RefusedCase{{"--fixed-dt", "inf"}, DT},
        RefusedCase{{"--fixed-dt", "0x1p-4"}, DT}, RefusedCase{{"--fixed-dt", " 0.02"}, DT},
        RefusedCase{{"--fixed-dt", "0.5"}, DT}, RefusedCase{{"--fixed-dt"}, DT},
        RefusedCase{{"--frames", "-1"}, FRAMES},
        RefusedCase{{"--frames", "99999999999999999999"}, FRAMES},
        RefusedCase{{"--frames", "2000000000"}, FRAMES}, RefusedCase{{"--frames", "12abc"}, FRAMES},
        RefusedCase{{"--frames", "+5"}, FRAMES}, RefusedCase{{"--seed", "-1"}, SEED},
        RefusedCase{{"--seed", "18446744073709551616"}, SEED}, RefusedCase{{"--seed", ""}, SEED},
        RefusedCase{{"--level", "0"}, LEVEL}, RefusedCase{{"--level", "100001"}, LEVEL},
        RefusedCase{{"--level", "3:4"}, LEVEL}, RefusedCase{{"--level", "9999999999999"}, LEVEL},
        RefusedCase{{"--levels", "5-3"}, "--levels needs A-B"},
        RefusedCase{{"--levels", "1-100001"}, "--levels needs A-B"},
        RefusedCase{{"--tries", "0"}, "--tries needs a number from 1"},
        RefusedCase{{"--window", "10x10"}, "--window needs WIDTHxHEIGHT in pixels"},
        RefusedCase{{"--window", "540x"}, "--window needs WIDTHxHEIGHT in pixels"},
        RefusedCase{{"--bogus"}, "unknown flag --bogus"}));

// Puts most values right on a limit, so a bound that became exclusive by mistake would fail here:
// the shortest step, the most frames, the largest 64-bit seed, and the last level with its last
// sub-level.
TEST(OptionsTest, ValuesWithinTheirBoundsAreTaken) {
    std::string error;
    auto o = ParseOptions({"--fixed-dt", "0.001", "--frames", "1000000000", "--seed",
                           "18446744073709551615", "--level", "100000:3", "--window", "8192x64"},
                          &error);
    ASSERT_TRUE(o) << error;
    EXPECT_FLOAT_EQ(o->fixedDt, 0.001f);
    EXPECT_EQ(o->frames, 1000000000);
    EXPECT_EQ(*o->seed, 18446744073709551615u);
    EXPECT_EQ(o->level, 100000);
    EXPECT_EQ(o->subLevel, 3);
}

// A fixedDt of 0 stands for following the real clock. With --bot the step falls back to
// BOT_FIXED_DT, an explicit --fixed-dt replaces that, and --real-time brings it back to 0.
TEST(OptionsTest, TheBotPlaysAsFastAsTheMachineAllowsUnlessToldOtherwise) {
    std::string error;
    EXPECT_FLOAT_EQ(HostOptionsOf(*ParseOptions({"--bot"}, &error)).fixedDt, BOT_FIXED_DT);
    EXPECT_FLOAT_EQ(HostOptionsOf(*ParseOptions({"--bot", "--fixed-dt", "0.05"}, &error)).fixedDt,
                    0.05f);
    EXPECT_FLOAT_EQ(HostOptionsOf(*ParseOptions({"--bot", "--real-time"}, &error)).fixedDt, 0.f);
    // A player's game follows the real clock.
    EXPECT_FLOAT_EQ(HostOptionsOf(*ParseOptions({}, &error)).fixedDt, 0.f);
}

}  // namespace
}  // namespace kerbside

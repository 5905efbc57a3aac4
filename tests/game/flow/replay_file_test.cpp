// The replay file: what the game writes reads back as it was, and a file that breaks the format
// or its bounds is refused with the line it is on.
#include <gtest/gtest.h>

#include "game/flow/replay_file.h"

namespace kerbside {
namespace {

// Fills the header, the ledger, the save and one event of each of eleven kinds. The seed and the
// width differ from the defaults the hand-written replay below gets (7 and 540), so a value lost
// on the way cannot pass by reading back as its default.
Replay FullReplay() {
    Replay r;
    // The quotes inside the name have to be escaped when written, or the text would end early on
    // reading.
    r.header.build = "kerbside test \"quoted\"";
    // This is 2^64 - 1, the largest unsigned 64-bit value: read through a signed integer or a
    // double it would come back changed.
    r.header.seed = 18446744073709551615ull;
    r.header.screenWidth = 720;
    r.header.screenHeight = 1280;
    // 0.02 has no exact binary form and the test compares with EXPECT_EQ, so the file must carry
    // enough digits to give back the same float.
    r.header.step = 0.02f;
    r.header.now = 1798761600;
    r.header.zone = -18000;
    r.header.store = StoreAnswer::Later;
    r.header.ads = AdMode::Skip;
    r.header.adTimings = true;
    // The ledger is optional. It is set here so that its row is written and read too; the
    // hand-written replay checks that leaving it out reads back as none.
    r.header.ledger = ReplayLedger{
        "59320DD7",
        3,
        {{"KS-59320DD7-000001", "busgold1", LedgerState::Pending, 1798761000, 1798761001}}};
    // An entry is key, kind, then a slot each for the int, the float and the text; only the slot
    // its kind names is filled here.
    engine::PrefEntry i{"LEVEL_KEY", engine::PrefEntry::Kind::Int, -7, 0.f, ""};
    engine::PrefEntry f{"Volume", engine::PrefEntry::Kind::Float, 0, 0.1f, ""};
    // The format is read line by line and split at spaces, so the space in the key and the quotes,
    // line break, tab, backslash and control byte in the value all have to be escaped.
    engine::PrefEntry s{"with space", engine::PrefEntry::Kind::String, 0, 0.f,
                        "{\"a\":[1]}\n\tline\\two \x01"};
    // An empty text must come back as an entry with an empty value, not drop out of the save.
    engine::PrefEntry empty{"EMPTY", engine::PrefEntry::Kind::String, 0, 0.f, ""};
    r.header.save = {i, f, s, empty};
    using K = ReplayEvent::Kind;
    // Sets the frame and the kind and leaves the rest at its defaults, so comparing whole events
    // also shows a field the parser fills by mistake.
    auto event = [](int64_t frame, K kind) {
        ReplayEvent e;
        e.frame = frame;
        e.kind = kind;
        return e;
    };
    ReplayEvent press = event(3, K::Press);
    press.position = {311.7782f, 806.70056f};
    ReplayEvent move = event(4, K::Move);
    // A negative and a very small coordinate: the sign and the exponent must both survive the trip
    // through text.
    move.position = {-0.5f, 1e-7f};
    ReplayEvent now = event(4, K::Now);
    now.number = 1798761601;
    ReplayEvent enter = event(5, K::Enter);
    enter.level = 21;
    enter.subLevel = 2;
    ReplayEvent layouts = event(5, K::Layouts);
    layouts.level = 31;
    layouts.layouts = {{12, 1}, {13, 3}};
    ReplayEvent seed = event(5, K::Seed);
    seed.seed = 7000022;
    ReplayEvent buy = event(6, K::Buy);
    buy.text = "busgold1";
    ReplayEvent focus = event(7, K::Focus);
    focus.focused = false;
    ReplayEvent resize = event(7, K::Resize);
    resize.width = 800;
    resize.height = 600;
    // The text looks like a number but has to stay a text.
    ReplayEvent tap = event(8, K::Tap);
    tap.text = "12";
    ReplayEvent result = event(9, K::Result);
    result.text = "GameSuccess:1-1:0";
    // The frames run 3, 4, 4, 5, 5, 5, 6, 7, 7, 8, 9. Several events may share a frame, but the
    // parser refuses a frame lower than the one before, so a new event goes in at its place.
    r.events = {press, move, now, enter, layouts, seed, buy, focus, resize, tap, result};
    // The digest is made up, not worked out from the save above: parsing hands it back as it
    // stands.
    r.end = ReplayEnd{10, 1, "0123456789abcdef"};
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackAsItWas) {
    const Replay r = FullReplay();
    const std::string text = FormatReplay(r);
    std::string error;
    std::optional<Replay> back = ParseReplay(text, &error);
    ASSERT_TRUE(back) << error << "\n" << text;
    EXPECT_EQ(back->header.build, r.header.build);
    EXPECT_EQ(back->header.seed, r.header.seed);
    EXPECT_EQ(back->header.screenWidth, 720);
    EXPECT_EQ(back->header.step, r.header.step);
    EXPECT_EQ(back->header.zone, -18000);
    EXPECT_EQ(back->header.store, StoreAnswer::Later);
    EXPECT_EQ(back->header.ads, AdMode::Skip);
    EXPECT_TRUE(back->header.adTimings);
    ASSERT_TRUE(back->header.ledger);
    EXPECT_EQ(back->header.ledger->rows.size(), 1u);
    EXPECT_EQ(back->header.ledger->rows[0].state, LedgerState::Pending);
    EXPECT_EQ(back->header.save, r.header.save);
    EXPECT_EQ(back->events, r.events);
    ASSERT_TRUE(back->end);
    EXPECT_EQ(back->end->frames, 10);
    EXPECT_EQ(back->end->exitCode, 1);
    EXPECT_EQ(back->end->saveDigest, "0123456789abcdef");
    // The same save has the same digest whatever its order; another value, another digest.
    std::vector<engine::PrefEntry> reversed(r.header.save.rbegin(), r.header.save.rend());
    EXPECT_EQ(SaveDigest(reversed), SaveDigest(r.header.save));
    // The last entry saved is now first, so the text of EMPTY goes from "" to "!"; that one
    // character must change the digest.
    reversed[0].text += "!";
    EXPECT_NE(SaveDigest(reversed), SaveDigest(r.header.save));
}

TEST(ReplayFile, AHandWrittenReplayNeedsOnlyItsFirstLine) {
    std::string error;
    // Covers a Windows line end, a comment line, a blank line and two events on the same frame.
    // Comment and blank lines leave no event behind, so two events are expected.
    std::optional<Replay> r = ParseReplay(
        "kerbside-replay 1\r\n# open the shop\n\n10 press 270 900\n10 release 270 900\n", &error);
    ASSERT_TRUE(r) << error;
    // With no header lines given, the header keeps its defaults.
    EXPECT_EQ(r->header.seed, 7u);
    EXPECT_EQ(r->header.screenWidth, 540);
    EXPECT_EQ(r->header.now, REPLAY_DEFAULT_NOW);
    EXPECT_FALSE(r->header.ledger);
    EXPECT_TRUE(r->header.save.empty());
    EXPECT_EQ(r->events.size(), 2u);
    EXPECT_FALSE(r->end);
}

TEST(ReplayFile, ABrokenFileIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "does not start with"},
        {"replay 1\n", "line 1: the file does not start with"},
        {"kerbside-replay 2\n", "line 1: format 2 is not known"},
        {"kerbside-replay 1\nseed -1\n", "line 2: the seed"},
        {"kerbside-replay 1\nseed 1\nseed 2\n", "line 3: \"seed\" is given twice"},
        {"kerbside-replay 1\nwindow 10 10\n", "line 2: the window"},
        {"kerbside-replay 1\nstep 0\n", "line 2: the step"},
        {"kerbside-replay 1\nstep nan\n", "line 2: the step"},
        {"kerbside-replay 1\nnow 99999999999999\n", "line 2: now is"},
        {"kerbside-replay 1\nstore maybe\n", "line 2: the store"},
        {"kerbside-replay 1\nspeed 3\n", "line 2: \"speed\" is not a header line"},
        {"kerbside-replay 1\nledger-row a b pending 1 1\n", "line 2: a ledger row comes after"},
        {"kerbside-replay 1\nsave int A 1\nsave int A 2\n", "line 3: the save key A"},
        {"kerbside-replay 1\nsave int A 1e3\n", "line 2: an int value"},
        {"kerbside-replay 1\nsave float A 1e39\n", "line 2: a float value"},
        {"kerbside-replay 1\nsave text A \"open\n", "line 2: a quoted text does not end"},
        {"kerbside-replay 1\nsave text A \"\\q\"\n", "line 2: unknown escape"},
        {"kerbside-replay 1\n5 press 1 2\n3 release 1 2\n", "line 3: the frames go back"},
        {"kerbside-replay 1\n5 press 1\n", "line 2: a pointer event"},
        {"kerbside-replay 1\n5 press 1 inf\n", "line 2: a pointer event"},
        {"kerbside-replay 1\n5 press 1 200000\n", "line 2: a pointer event"},
        {"kerbside-replay 1\n5 press 1 2 3\n", "line 2: there is more on the line"},
        {"kerbside-replay 1\n5 jump\n", "line 2: \"jump\" is not something a frame does"},
        {"kerbside-replay 1\n-1 press 1 2\n", "line 2: \"-1\" is not a header line"},
        {"kerbside-replay 1\n2000000000 press 1 2\n", "line 2: a frame is a whole number"},
        {"kerbside-replay 1\n5 enter 1 4\n", "line 2: enter is"},
        {"kerbside-replay 1\n5 layouts 31 1:1 1:2 1:3 1:1\n", "line 2: layouts are one to three"},
        {"kerbside-replay 1\n5 focus maybe\n", "line 2: focus is"},
        {"kerbside-replay 1\n5 end 0\n6 press 1 2\n", "line 3: nothing comes after the end"},
        {"kerbside-replay 1\n5 end 0 xyz\n", "line 2: the save digest"},
        {"kerbside-replay 1\n5 press 1 2\nseed 3\n", "line 3: the header ends"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " → " << error;
    }
    // Bounds of size: a line, a file.
    std::string error;
    const std::string longLine =
        "kerbside-replay 1\n1 tap " + std::string(replay_limits::MAX_LINE + 1, 'x') + "\n";
    EXPECT_FALSE(ParseReplay(longLine, &error));
    EXPECT_NE(error.find("line 2: the line is too long"), std::string::npos) << error;
    // One byte over the limit for a file. It is also a single unbroken line, yet the message has
    // to be about the size of the file.
    EXPECT_FALSE(ParseReplay(std::string(replay_limits::MAX_BYTES + 1, '#'), &error));
    EXPECT_NE(error.find("over"), std::string::npos) << error;
}

}  // namespace
}  // namespace kerbside

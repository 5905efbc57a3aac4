/*
 * Checks how resource names turn into files, texts, templates and pictures, using real files in a
 * temporary folder. The fixture sets up two roots, \"built\" ahead of \"source\"; a test writes
 * files into them and then asks Resources for names that mostly leave out the extension. The roots
 * and the cache behind Resources are static, so the default roots are put back after each test.
 * Missing files, refused paths and broken content are told apart by how many errors a LogCapture
 * counts.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/png_file.h"
#include "engine/scene/scene_template.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

namespace {

struct ResourcesTest : testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "resources-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer, and pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        first = dir / "built";
        second = dir / "source";
        fs::create_directories(first);
        fs::create_directories(second);
        // The order is the priority: \"built\" is searched before \"source\".
        Resources::SetRoots({first.string(), second.string()});
    }
    void TearDown() override {
        Resources::SetRoots(Resources::DefaultRoots());
        // With an error_code a failed removal is passed over instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // Truncating lets a test call Write again to replace a file. The stream is a temporary, so
        // the text is flushed and the file closed by the end of the statement.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // A 2x1 picture: an opaque red pixel and a half-transparent blue one.
    static void WritePng(const fs::path& file) {
        fs::create_directories(file.parent_path());
        engine::Image image;
        image.width = 2;
        image.height = 1;
        image.pixels = {255, 0, 0, 255, 0, 0, 255, 128};
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_TRUE(engine::WritePngFile(image, file.string(), &error)) << error;
    }
    fs::path dir, first, second;
};

// The .tsv is preferred to the .bytes, and the .json to the file with no extension at all.
TEST_F(ResourcesTest, TextTriesEachExtensionInOrder) {
    Write(second / "refdata/level.tsv", "tsv");
    Write(second / "refdata/level.bytes", "bytes");
    Write(second / "refjson/LevelMap_1_1", "bare");
    Write(second / "refjson/LevelMap_1_1.json", "json");
    EXPECT_EQ(Resources::LoadText("refdata/level"), "tsv");
    EXPECT_EQ(Resources::LoadText("refjson/LevelMap_1_1"), "json");
    // A path that already names its extension is found as it stands.
    EXPECT_EQ(Resources::LoadText("refdata/level.bytes"), "bytes");
}

TEST_F(ResourcesTest, EarlierRootsWinAndLaterRootsFillIn) {
    Write(first / "refdata/language.txt", "built");
    Write(second / "refdata/language.txt", "source");
    Write(second / "refdata/sale.txt", "only in source");
    EXPECT_EQ(Resources::LoadText("refdata/language"), "built");
    EXPECT_EQ(Resources::LoadText("refdata/sale"), "only in source");
    // Resolve takes its extensions from the caller and gives back the full path, here in the
    // second root because the first has no such file.
    EXPECT_EQ(Resources::Resolve("refdata/sale", {".txt"}), (second / "refdata/sale.txt").string());
    // The root wins over the extension order: the built folder's .json beats the source's .txt.
    Write(first / "refdata/building.json", "built json");
    Write(second / "refdata/building.txt", "source txt");
    EXPECT_EQ(Resources::LoadText("refdata/building"), "built json");
}

TEST_F(ResourcesTest, MissingGivesEmptyAndLogsNothing) {
    // A missing resource is an ordinary answer: each call returns its own empty value, and the
    // capture has to stay without a single line.
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("refdata/nothing"), std::nullopt);
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Bus/none"), nullptr);
    EXPECT_EQ(Resources::LoadImage("Atlas/UI/none"), nullptr);
    EXPECT_EQ(Resources::ResolveAudio("Sound/none"), "");
    EXPECT_EQ(Resources::LoadBytes("fonts/none.ttf"), std::nullopt);
    // A folder is not a resource.
    fs::create_directories(second / "refdata/folder");
    EXPECT_EQ(Resources::LoadText("refdata/folder"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheResourceFoldersAreRefused) {
    // This file lies one level above both roots, so \"../secret\" would reach it once .txt is
    // added. An empty answer therefore comes from the refusal and not from a file that is absent.
    Write(dir / "secret.txt", "secret");
    Write(first / "inside.txt", "inside");
    // Covered are steps upwards with either slash, a step up in the middle or at the end, absolute
    // paths, a drive letter and the empty path.
    const char* refused[] = {"../secret", "refdata/../../secret", "..\\secret", "/etc/passwd",
                             "C:/secret", "refdata/..",           "",           "\\secret"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_EQ(Resources::LoadBytes(path), std::nullopt);
        EXPECT_EQ(Resources::Resolve(path, {".txt"}), "");
        // One error for each of the three calls above, which shows that every entry point makes
        // the check itself.
        EXPECT_EQ(log.CountOf(LogLevel::Error), 3);
    }
    // Dots inside a name are not a way up.
    Write(first / "a..b.txt", "dots");
    Write(first / "sub/x.txt", "x");
    EXPECT_EQ(Resources::LoadText("a..b"), "dots");
    EXPECT_EQ(Resources::LoadText("./sub/x"), "x");
}

TEST_F(ResourcesTest, ByteOrderMarkIsDroppedFromTextButNotFromBytes) {
    Write(first / "refdata/propuse.txt", "\xEF\xBB\xBFId\tName");
    EXPECT_EQ(Resources::LoadText("refdata/propuse"), "Id\tName");
    auto bytes = Resources::LoadBytes("refdata/propuse.txt");
    ASSERT_TRUE(bytes);
    // Three bytes of mark and seven of text: I, d, the tab, N, a, m, e.
    EXPECT_EQ(bytes->size(), 10u);
    EXPECT_EQ((*bytes)[0], 0xEF);
}

TEST_F(ResourcesTest, TemplatesAreParsedOnceAndCachedPerPath) {
    Write(second / "Prefab/People/man.json", R"({"name":"man","children":[{"name":"Body"}]})");
    auto a = Resources::LoadTemplate("Prefab/People/man");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "man");
    Write(second / "Prefab/People/man.json", R"({"name":"changed"})");
    // The file on disk has changed, but the same pointer comes back: the cache does not look at
    // the file again until ClearCache.
    EXPECT_EQ(Resources::LoadTemplate("Prefab/People/man"), a);
    Resources::ClearCache();
    auto b = Resources::LoadTemplate("Prefab/People/man");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name(), "changed");
}

TEST_F(ResourcesTest, ABrokenTemplateIsLoggedAndNotCached) {
    Write(second / "Prefab/Barrier/barrier_1.json", "{ not json");
    {
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate("Prefab/Barrier/barrier_1"), nullptr);
        EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
    }
    Write(second / "Prefab/Barrier/barrier_1.json", R"({"name":"barrier_1"})");
    // Had the failure been cached, the repaired file would still give null here.
    EXPECT_NE(Resources::LoadTemplate("Prefab/Barrier/barrier_1"), nullptr);
}

TEST_F(ResourcesTest, PicturesDecodeToRgbaWithTheirOwnIds) {
    WritePng(second / "Atlas/UI/lock.png");
    WritePng(second / "Atlas/UI/coin.png");
    auto lock = Resources::LoadImage("Atlas/UI/lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->width, 2);
    EXPECT_EQ(lock->height, 1);
    // The size comes from the header; nothing is decoded until the pixels are asked for.
    EXPECT_TRUE(lock->PixelsPending());
    EXPECT_TRUE(lock->pixels.empty());
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 0, 255, 128};
    EXPECT_EQ(lock->Pixels(), expected);
    EXPECT_FALSE(lock->PixelsPending());
    EXPECT_NE(lock->id, 0u);
    // Loading a name again gives the very same image object, while another picture gets an id of
    // its own.
    EXPECT_EQ(Resources::LoadImage("Atlas/UI/lock"), lock);
    auto coin = Resources::LoadImage("Atlas/UI/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->id, lock->id);

    Write(second / "Atlas/UI/broken.png", "not a png");
    LogCapture log;
    EXPECT_EQ(Resources::LoadImage("Atlas/UI/broken"), nullptr);
    EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
}

// Files that pass as pictures by their first bytes but are not: the header is checked at load,
// the body when the pixels are first needed. Either way one error and no pixels, never a crash.
TEST_F(ResourcesTest, BrokenPicturesAreLoggedAtLoadOrAtFirstDraw) {
    WritePng(second / "Atlas/UI/good.png");
    std::ifstream in(second / "Atlas/UI/good.png", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG begins with 8 bytes of signature and a 25-byte header chunk, 33 in all; the cases
    // below cut and change bytes around that mark.
    ASSERT_GT(good.size(), 33u);
    // Returns a copy of the good file with one byte replaced. In a PNG, bytes 16 to 19 hold the
    // width, 20 to 23 the height, 24 the bit depth and 25 the colour type. Numbers are stored high
    // byte first, so 0x7f at byte 20 turns a height of 1 into 2130706433.
    auto withByte = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;  // the header passes; the body fails on first read
    } cases[] = {
        {"signature_only", good.substr(0, 8), false},
        {"header_cut_short", good.substr(0, 20), false},
        {"zero_width",
         [&] {
             std::string b = good;
             b[16] = b[17] = b[18] = b[19] = 0;
             return b;
         }(),
         false},
        {"huge_height", withByte(20, '\x7f'), false},
        {"bad_bit_depth", withByte(24, 3), false},
        {"bad_colour_type", withByte(25, 5), false},
        {"body_cut_off", good.substr(0, 33), true},
        {"body_garbled", good.substr(0, 41) + std::string(good.size() - 41, '\x5a'), true},
    };
    // Each case has a file name of its own, so no result cached for one can answer for another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(second / "Atlas/Bad" / (std::string(c.name) + ".png"), c.bytes);
        LogCapture log;
        auto image = Resources::LoadImage(std::string("Atlas/Bad/") + c.name);
        if (!c.loads) {
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
            continue;
        }
        ASSERT_NE(image, nullptr);
        // The header is whole, so the load succeeds quietly; the error comes with the first call
        // of Pixels().
        EXPECT_EQ(log.CountOf(LogLevel::Error), 0);
        EXPECT_TRUE(image->Pixels().empty());
        EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
        // Asked again: no second decode, no second error.
        EXPECT_TRUE(image->Pixels().empty());
        EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
    }
}

TEST_F(ResourcesTest, AudioPrefersWavThenOgg) {
    Write(second / "Sound/BGM.ogg", "ogg");
    Write(second / "Sound/金币.wav", "wav");
    Write(second / "Sound/金币.ogg", "ogg");
    // With no .wav beside it the .ogg is taken; the next name has both and gives the .wav.
    EXPECT_EQ(Resources::ResolveAudio("Sound/BGM"), (second / "Sound/BGM.ogg").string());
    EXPECT_EQ(Resources::ResolveAudio("Sound/金币"), (second / "Sound/金币.wav").string());
}

TEST(ResourcesDefaults, SourceTreeIsTheLastRootAndEveryRootExists) {
    std::vector<std::string> roots = Resources::DefaultRoots();
    ASSERT_FALSE(roots.empty());
    // The last root is the one searched last, so the source tree only fills in what the others
    // lack. The expected path is canonical because the comparison is by text, and a link or \"..\"
    // in it would not match.
    EXPECT_EQ(fs::path(roots.back()), fs::weakly_canonical(KERBSIDE_SOURCE_RESOURCES));
    for (const std::string& r : roots) EXPECT_TRUE(fs::is_directory(r)) << r;
}

}  // namespace

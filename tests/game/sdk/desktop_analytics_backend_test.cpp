// The event log of the desktop's analytics keeps to its cap: a full file moves aside to ".1" and
// the newest events are always in the file itself, every line whole.
#include "game/sdk/desktop_analytics_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kerbside {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(DesktopAnalyticsBackendTest, AFullEventLogMovesAsideAndTheNewestEventsStayInTheFile) {
    const fs::path dir = fs::temp_directory_path() /
                         ("kerbside_rotate_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / DesktopAnalyticsBackend::EVENT_LOG_NAME;
    constexpr long CAP = 1000;
    DesktopAnalyticsBackend backend(path.string(), false, CAP);
    for (int i = 0; i < 40; ++i)
        backend.Deliver(
            {"design", "v3LevelEnter", {std::to_string(i)}, "v3LevelEnter:" + std::to_string(i)});
    ASSERT_TRUE(fs::exists(backend.RotatedPath()));
    EXPECT_LE(long(fs::file_size(path)), CAP);
    EXPECT_LE(long(fs::file_size(backend.RotatedPath())), CAP);
    const std::vector<std::string> newest = Lines(path);
    const std::vector<std::string> older = Lines(backend.RotatedPath());
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(nlohmann::json::parse(newest.back())["id"], "v3LevelEnter:39");
    // The two files hold the latest events without a gap, every line whole.
    std::vector<std::string> all = older;
    all.insert(all.end(), newest.begin(), newest.end());
    const int first = 40 - int(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const auto j = nlohmann::json::parse(all[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << all[i];
        EXPECT_EQ(j["id"], "v3LevelEnter:" + std::to_string(first + int(i)));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kerbside

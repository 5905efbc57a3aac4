// The shipped sounds: every clip the game plays is in the resources, loads, and stays soft.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_internal.h"
#include "engine/resources/resources.h"

namespace {

// These names are used unchanged after "Sound/" to find the files, so each must match its resource
// name exactly.
const char* const kGameSounds[] = {
    "LnterfaceClick", "BGM",  "StartFly", "Fail",     "Success",    "金币",     "上车",
    "满员",           "撞车", "刷新颜色", "行驶音效", "障碍物爆炸", "选择车辆", "直升机",
    "爆炸",           "死亡", "救护车",   "倒计时",   "CatDown",    "AddNest",
};

// The loudest sample of a 16-bit PCM WAV, in dBFS.
double PeakDb(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The samples start 8 bytes after this tag: 4 for the tag and 4 for the chunk size. Without a
    // tag the result is 0 dB, which fails the upper limit below.
    size_t data = b.find("data");
    if (data == std::string::npos) return 0.0;
    int peak = 0;
    for (size_t i = data + 8; i + 1 < b.size(); i += 2) {
        // Joins two little-endian bytes; going through uint8_t keeps a low byte above 127 from
        // spreading its sign into the high one.
        auto v =
            static_cast<int16_t>(static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    // A silent clip has no logarithm, so it gets -120, far below the lower limit.
    return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -120.0;
}

TEST(GameSounds, EveryClipIsThereShortMonoAndSoft) {
    // Must come first, as the names are resolved against these roots.
    engine::Resources::SetRoots({KERBSIDE_SOURCE_RESOURCES});
    auto audio = engine::AudioDevice::CreateNull();
    for (const char* name : kGameSounds) {
        SCOPED_TRACE(name);
        std::string file = engine::Resources::ResolveAudio(std::string("Sound/") + name);
        ASSERT_FALSE(file.empty());
        std::string error;
        auto info = engine::audio_detail::ReadClipInfo(file, &error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->channels, 1);
        EXPECT_TRUE(info->sampleRate == 44100 || info->sampleRate == 22050);
        const double limit = std::string(name) == "BGM" ? 24.0 : 3.0;
        EXPECT_GT(info->seconds, 0.05);
        EXPECT_LT(info->seconds, limit);
        EXPECT_GT(audio->ClipLength(audio->LoadClip(file)), 0.f);
        const double peak = PeakDb(file);
        // Of a full scale of 32768, -5.9 dB is a peak of about 16600 and -12 dB about 8230, so a
        // clip may be neither loud nor nearly inaudible.
        EXPECT_LE(peak, -5.9);
        EXPECT_GE(peak, -12.0);
    }
}

}  // namespace

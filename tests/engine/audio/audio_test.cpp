/*
 * Checks the audio device in its two forms, a null one that plays nothing but keeps time, and the
 * SDL one, along with clip length reading, pitch resampling and haptics. The null device moves
 * only when Update is called, so tests load a clip, play it on a player, advance by chosen seconds
 * and ask whether it still plays. Clip id 0 means that loading failed. The fixture writes real WAV
 * files into a temporary directory for both devices to load.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/audio/audio_internal.h"
#include "engine/core/log.h"
#include "wav_fixture.h"

namespace fs = std::filesystem;
using engine::AudioDevice;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Makes two tones that differ in length, sample rate and channel count, so a length worked out
// from the wrong header field shows up.
struct AudioTest : testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "audio-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer; each test gets a directory of its own.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        oneSecond = (dir / "one.wav").string();
        halfStereo = (dir / "half.wav").string();
        wav_fixture::WriteTone(oneSecond, 1.0, 44100, 1);
        wav_fixture::WriteTone(halfStereo, 0.5, 22050, 2);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form reports failure without throwing, so a failed cleanup does not upset
        // the test.
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string oneSecond, halfStereo;
};

TEST_F(AudioTest, NullClipsKnowTheirLengthAndAreCachedByPath) {
    auto audio = AudioDevice::CreateNull();
    EXPECT_TRUE(audio->IsNull());
    engine::ClipId one = audio->LoadClip(oneSecond);
    engine::ClipId half = audio->LoadClip(halfStereo);
    ASSERT_NE(one, 0);
    ASSERT_NE(half, 0);
    EXPECT_NE(one, half);
    EXPECT_EQ(audio->LoadClip(oneSecond), one);
    EXPECT_FLOAT_EQ(audio->ClipLength(one), 1.f);
    EXPECT_FLOAT_EQ(audio->ClipLength(half), 0.5f);
    // Neither 0 nor 99 was handed out as a clip, and both read as length 0.
    EXPECT_EQ(audio->ClipLength(0), 0.f);
    EXPECT_EQ(audio->ClipLength(99), 0.f);
}

TEST_F(AudioTest, NullBrokenClipsAreZeroAndReportedOnce) {
    // The right markers at the start but no readable chunks after them, so the check has to go
    // beyond the file's first bytes.
    std::ofstream(dir / "broken.wav") << "RIFF....WAVEjunk";
    auto audio = AudioDevice::CreateNull();
    LogCapture log;
    // An empty path yields 0 without any log line, unlike a path that cannot be loaded.
    EXPECT_EQ(audio->LoadClip(""), 0);
    EXPECT_TRUE(log.Lines().empty());
    for (const fs::path& p : {dir / "missing.wav", dir / "broken.wav"}) {
        EXPECT_EQ(audio->LoadClip(p.string()), 0);
        EXPECT_EQ(audio->LoadClip(p.string()), 0);
    }
    // Two files loaded twice each give two errors, so a failed path is remembered as well as a
    // good one.
    EXPECT_EQ(log.CountOf(LogLevel::Error), 2);
}

TEST_F(AudioTest, NullOwnSoundEndsAfterItsLengthUnlessLooping) {
    auto audio = AudioDevice::CreateNull();
    engine::PlayerId player = audio->CreatePlayer();
    engine::ClipId clip = audio->LoadClip(oneSecond);
    audio->Play(player, clip);
    EXPECT_TRUE(audio->IsPlaying(player));
    // Stops just short of the 1 s clip's end; the next update takes the total to 1.01 s.
    audio->Update(0.99f);
    EXPECT_TRUE(audio->IsPlaying(player));
    audio->Update(0.02f);
    EXPECT_FALSE(audio->IsPlaying(player));

    // Loop applies from the next Play on.
    audio->Play(player, clip);
    // The sound already under way keeps its old setting and still ends within the 1.5 s below.
    audio->SetLoop(player, true);
    audio->Update(1.5f);
    EXPECT_FALSE(audio->IsPlaying(player));
    audio->Play(player, clip);
    // 4.5 s in all, several times the clip's length.
    for (int i = 0; i < 10; i++) audio->Update(0.45f);
    EXPECT_TRUE(audio->IsPlaying(player));
    audio->Stop(player);
    EXPECT_FALSE(audio->IsPlaying(player));
}

TEST_F(AudioTest, NullOneShotsOverlapAndPitchShortensThem) {
    auto audio = AudioDevice::CreateNull();
    engine::PlayerId effects = audio->CreatePlayer();
    engine::ClipId clip = audio->LoadClip(oneSecond);
    audio->PlayOneShot(effects, clip, 2.f);  // 0.5 s
    audio->Update(0.49f);
    EXPECT_TRUE(audio->IsPlaying(effects));
    audio->PlayOneShot(effects, clip, 1.f);  // until 1.49 s, 1 s from now
    // Now at 0.51 s: the first shot is over, and only the second keeps the player busy.
    audio->Update(0.02f);
    EXPECT_TRUE(audio->IsPlaying(effects));
    // At 1.47 s the second shot has 0.02 s left; the 0.03 s that follow end it.
    audio->Update(0.96f);
    EXPECT_TRUE(audio->IsPlaying(effects));
    audio->Update(0.03f);
    EXPECT_FALSE(audio->IsPlaying(effects));

    // A nonsense pitch plays as recorded.
    audio->PlayOneShot(effects, clip, std::nanf(""));
    // At normal pitch the clip lasts 1 s, so it must still sound after 0.99 s. Stop then has to
    // end one-shots as well as a player's own sound.
    audio->Update(0.99f);
    EXPECT_TRUE(audio->IsPlaying(effects));
    audio->Stop(effects);
    EXPECT_FALSE(audio->IsPlaying(effects));
}

TEST_F(AudioTest, NullVolumesClampAndFadeOnUpdate) {
    auto audio = AudioDevice::CreateNull();
    engine::PlayerId music = audio->CreatePlayer();
    EXPECT_EQ(audio->Volume(music), 1.f);
    audio->SetVolume(music, 3.f);
    EXPECT_EQ(audio->Volume(music), 1.f);
    audio->SetVolume(music, -1.f);
    EXPECT_EQ(audio->Volume(music), 0.f);

    // Starting a fade changes nothing until time passes. After 0.1 of 0.2 s the volume is halfway,
    // at 0.3; the next 0.15 s overshoot the end and must stop at 0.6.
    audio->FadeVolume(music, 0.6f, 0.2f);
    EXPECT_EQ(audio->Volume(music), 0.f);
    audio->Update(0.1f);
    EXPECT_NEAR(audio->Volume(music), 0.3f, 1e-5);
    audio->Update(0.15f);
    EXPECT_FLOAT_EQ(audio->Volume(music), 0.6f);

    // Setting a volume ends a fade that is under way.
    audio->FadeVolume(music, 0.f, 1.f);
    audio->Update(0.5f);
    audio->SetVolume(music, 0.75f);
    // Long enough to finish the old fade to 0 if SetVolume had left it running.
    audio->Update(1.f);
    EXPECT_FLOAT_EQ(audio->Volume(music), 0.75f);
    // A fade of no duration takes effect at once, without an Update.
    audio->FadeVolume(music, 0.2f, 0.f);
    EXPECT_FLOAT_EQ(audio->Volume(music), 0.2f);
}

TEST_F(AudioTest, NullUnknownIdsAreHarmless) {
    auto audio = AudioDevice::CreateNull();
    engine::PlayerId player = audio->CreatePlayer();
    audio->Play(player, 0);
    audio->PlayOneShot(player, 42, 1.f);
    EXPECT_FALSE(audio->IsPlaying(player));
    // From here on the id is unknown: playing on it does nothing, and its volume reads 0, where a
    // new player has 1.
    audio->DestroyPlayer(player);
    audio->Play(player, audio->LoadClip(oneSecond));
    audio->SetVolume(player, 0.5f);
    audio->Stop(player);
    EXPECT_FALSE(audio->IsPlaying(player));
    EXPECT_EQ(audio->Volume(player), 0.f);
    // Nothing is checked afterwards; a negative or NaN step only has to be survived.
    audio->Update(-1.f);
    audio->Update(std::nanf(""));
}

// Builds only the parts of an Ogg file that the length needs: a first page with the Vorbis
// identification header, and a last page with the final sample position. 96000 samples at 48000 a
// second make 2 s.
TEST(AudioClipInfo, OggLengthComesFromTheLastPage) {
    // An Ogg page header is 27 bytes plus its segment table, here one entry, so the Vorbis packet
    // starts at byte 28.
    std::string bytes = "OggS" + std::string(24, '\0') + "\x01vorbis";
    bytes += std::string(4, '\0');      // version
    bytes += '\x02';                    // channels
    wav_fixture::PutU32(bytes, 48000);  // rate
    bytes += std::string(40, '\0');
    bytes += "OggS";
    bytes += '\0';                      // version
    bytes += '\x04';                    // last page
    wav_fixture::PutU32(bytes, 96000);  // granule, low half
    wav_fixture::PutU32(bytes, 0);      // granule, high half
    bytes += std::string(20, '\0');
    fs::path file = fs::temp_directory_path() / ("clipinfo-" + std::to_string(getpid()) + ".ogg");
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // they are read back.
    std::ofstream(file, std::ios::binary) << bytes;
    std::string error;
    auto info = engine::audio_detail::ReadClipInfo(file.string(), &error);
    // Removed before the assertion, which would otherwise leave the file behind when it fails.
    fs::remove(file);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->sampleRate, 48000);
    EXPECT_DOUBLE_EQ(info->seconds, 2.0);
}

// Output frame i is read at position i * pitch. At 0.5, frame 1 lies at 0.5 between 0 and 100 and
// gives 50; the sixteenth lies at 7.5, past the last input frame, so 700 is repeated. At 4, only
// positions 0 and 4 remain.
TEST(AudioPitch, ResamplingInterpolatesBetweenFrames) {
    const int16_t ramp[] = {0, 100, 200, 300, 400, 500, 600, 700};
    struct Case {
        float pitch;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {1.f, {0, 100, 200, 300, 400, 500, 600, 700}},
        {2.f, {0, 200, 400, 600}},
        {0.5f, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 700}},
        {4.f, {0, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_EQ(engine::audio_detail::ResampleLinear(ramp, 8, 1, c.pitch), c.expected);
    }
    // Channels stay apart.
    const int16_t stereo[] = {0, 1000, 100, 1100, 200, 1200, 300, 1300};
    // Four left/right frames at pitch 2 keep frames 0 and 2 whole. Stepping through single samples
    // would mix the sides.
    std::vector<int16_t> expected = {0, 1000, 200, 1200};
    EXPECT_EQ(engine::audio_detail::ResampleLinear(stereo, 4, 2, 2.f), expected);
}

TEST(AudioPitch, PitchesShareCopiesToTheHundredth) {
    using engine::audio_detail::PitchKey;
    struct Case {
        float pitch;
        int key;
    };
    // Keys are the pitch in hundredths, rounded: 1.004 shares 100 with 1, while 1.006 becomes 101.
    // Zero, negative and infinite pitches fall back to 100, and the others are held between 10 and
    // 400.
    const Case cases[] = {{1.f, 100},  {1.004f, 100}, {1.006f, 101}, {0.f, 100},
                          {-2.f, 100}, {100.f, 400},  {0.01f, 10},   {INFINITY, 100}};
    for (const Case& c : cases) EXPECT_EQ(PitchKey(c.pitch), c.key) << c.pitch;
}

TEST_F(AudioTest, SdlBackendOnTheDummyDriverLoadsAndPlays) {
    // Has to be set before the device is created, as SDL reads the driver name when it opens
    // audio. The dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = AudioDevice::CreateSdl();
    ASSERT_FALSE(audio->IsNull()) << "the dummy audio driver should always open";
    engine::ClipId one = audio->LoadClip(oneSecond);
    engine::ClipId half = audio->LoadClip(halfStereo);
    ASSERT_NE(one, 0);
    ASSERT_NE(half, 0);
    EXPECT_EQ(audio->LoadClip(oneSecond), one);
    EXPECT_NEAR(audio->ClipLength(one), 1.f, 1e-3);
    EXPECT_NEAR(audio->ClipLength(half), 0.5f, 1e-2);

    {
        LogCapture log;
        EXPECT_EQ(audio->LoadClip((dir / "missing.wav").string()), 0);
        EXPECT_EQ(log.CountOf(LogLevel::Error), 1);
    }
    {
        // Only one device at a time: a second one plays nothing.
        LogCapture log;
        // The first device is still open here, so this one falls back to a null device with a
        // single warning, and the first must go on working afterwards.
        auto second = AudioDevice::CreateSdl();
        EXPECT_TRUE(second->IsNull());
        EXPECT_EQ(log.CountOf(LogLevel::Warning), 1);
    }

    engine::PlayerId music = audio->CreatePlayer();
    engine::PlayerId effects = audio->CreatePlayer();
    // Set before Play, since looping counts only from the next Play.
    audio->SetLoop(music, true);
    audio->SetVolume(music, 0.f);
    audio->Play(music, one);
    audio->FadeVolume(music, 0.6f, 0.2f);
    audio->Update(0.1f);
    EXPECT_NEAR(audio->Volume(music), 0.3f, 1e-5);
    EXPECT_TRUE(audio->IsPlaying(music));
    // Far more one-shots than channels: the oldest make way, the music keeps its channel.
    for (int i = 0; i < 100; i++) audio->PlayOneShot(effects, half, 0.5f + i * 0.01f);
    // The hundred shots had pitches from 0.5 to 1.49, each a hundredth apart, so no two could
    // share a resampled copy.
    EXPECT_TRUE(audio->IsPlaying(effects));
    EXPECT_TRUE(audio->IsPlaying(music));
    audio->Stop(effects);
    EXPECT_FALSE(audio->IsPlaying(effects));
    EXPECT_TRUE(audio->IsPlaying(music));
    // The music is looping and would not end by itself, so this shows that destroying a player
    // silences it.
    audio->DestroyPlayer(music);
    EXPECT_FALSE(audio->IsPlaying(music));
}

TEST(Haptics, DesktopLogsThePreset) {
    auto haptics = engine::Haptics::CreateDesktop();
    LogCapture log;
    haptics->Play(engine::HapticPreset::Selection);
    haptics->Play(engine::HapticPreset::LightImpact);
    haptics->Play(engine::HapticPreset::HeavyImpact);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "Haptics: Selection");
    EXPECT_EQ(log.Lines()[1].text, "Haptics: LightImpact");
    EXPECT_EQ(log.Lines()[2].text, "Haptics: HeavyImpact");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Info);
}

}  // namespace

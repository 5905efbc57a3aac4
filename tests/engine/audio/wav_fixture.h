#pragma once
// Writes small PCM WAV files for the audio tests.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace wav_fixture {

inline void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void PutU16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A 16-bit sine tone of `seconds` at `rate`, with a "LIST" chunk before the data as many
// editors write it.
inline void WriteTone(const std::string& path, double seconds, int rate, int channels) {
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    std::string data;
    for (uint32_t i = 0; i < frames; i++) {
        auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < channels; c++) PutU16(data, static_cast<uint16_t>(v));
    }
    std::string out = "RIFF";
    PutU32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + 4 + 8 + data.size()));
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, static_cast<uint32_t>(rate * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    out += "LIST";
    PutU32(out, 4);
    out += "INFO";
    out += "data";
    PutU32(out, static_cast<uint32_t>(data.size()));
    out += data;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

}  // namespace wav_fixture

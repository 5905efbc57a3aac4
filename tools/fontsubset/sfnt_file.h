#pragma once
// Reading the table directory of an OpenType font and writing fonts and font collections from
// tables. Internal to the font subset tool.
#include <cstdint>
#include <string>
#include <vector>

namespace kerbside::fontsubset {

struct SfntTable {
    uint32_t tag = 0;
    std::string bytes;
};

struct SfntFace {
    uint32_t version = 0;  // 0x00010000 for TrueType outlines, 'OTTO' for CFF
    std::vector<SfntTable> tables;
};

// The tables of a single-face font file's bytes; false when they do not hold a sane directory.
bool ReadSfnt(const std::string& bytes, SfntFace& face);
// A single-face font file of the tables.
std::string WriteSfnt(const SfntFace& face);
// A collection of the faces ("ttcf" 1.0); a table whose tag and bytes equal one already written
// is stored once and shared.
std::string WriteCollection(const std::vector<SfntFace>& faces);

}  // namespace kerbside::fontsubset

/*
 * Turns the bytes of a single-face font into a list of tagged tables, and lays such lists out
 * again as a font file or a collection. Both writers go the same way: tables sorted by tag, the
 * offset table, zero-filled room for the 16-byte records, then the table bytes, with a record
 * filled in once the offset of its table is known. Numbers are big-endian throughout, and table
 * offsets count from the start of the whole output, in a collection too.
 */
#include "tools/fontsubset/sfnt_file.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kerbside::fontsubset {
namespace {

// No bounds check: at + 3 must lie inside the bytes, which ReadSfnt makes sure of with its size
// tests. The uint8_t casts keep a char of 0x80 or more from being sign-extended over the higher
// bytes.
uint32_t Be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint16_t Be16(const std::string& b, size_t at) {
    return uint16_t((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
}
void Put32(std::string& out, size_t at, uint32_t v) {
    out[at] = char(v >> 24);
    out[at + 1] = char(v >> 16);
    out[at + 2] = char(v >> 8);
    out[at + 3] = char(v);
}
void Append16(std::string& out, uint16_t v) {
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}
void Append32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(v >> shift));
}

// Adds the bytes up as big-endian 32-bit words, wrapping on overflow; a short last word is filled
// with zeros. So 01 02 03 04 05 gives 0x01020304 + 0x05000000 = 0x06020304.
uint32_t Checksum(const std::string& bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < bytes.size() ? uint8_t(bytes[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

void PadTo4(std::string& out) {
    while (out.size() % 4) out.push_back('\0');
}

// The offset table of one face: version, table count, the binary search fields.
void AppendOffsetTable(std::string& out, uint32_t version, size_t count) {
    Append32(out, version);
    Append16(out, uint16_t(count));
    // power ends as the largest power of two not above count. For 10 tables it is 8 and log2 is 3,
    // so the three fields are 128, 3 and 160 - 128 = 32.
    uint16_t power = 1, log2 = 0;
    while (power * 2 <= count) {
        power = uint16_t(power * 2);
        log2++;
    }
    Append16(out, uint16_t(power * 16));
    Append16(out, log2);
    Append16(out, uint16_t(count * 16 - power * 16));
}

// The pointers lead into face.tables, so the face must outlive them unchanged.
std::vector<const SfntTable*> SortedTables(const SfntFace& face) {
    std::vector<const SfntTable*> tables;
    for (const SfntTable& t : face.tables) tables.push_back(&t);
    std::sort(tables.begin(), tables.end(),
              [](const SfntTable* a, const SfntTable* b) { return a->tag < b->tag; });
    return tables;
}

}  // namespace

bool ReadSfnt(const std::string& bytes, SfntFace& face) {
    face = {};
    if (bytes.size() < 12) return false;
    face.version = Be32(bytes, 0);
    const size_t count = Be16(bytes, 4);
    if (count == 0 || 12 + count * 16 > bytes.size()) return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t record = 12 + i * 16;
        const uint32_t offset = Be32(bytes, record + 8), length = Be32(bytes, record + 12);
        // Testing the offset first lets the length be compared with what is left; offset + length
        // could wrap round in 32 bits and pass. On false the face may already hold the earlier
        // tables.
        if (offset > bytes.size() || length > bytes.size() - offset) return false;
        face.tables.push_back({Be32(bytes, record), bytes.substr(offset, length)});
    }
    return true;
}

std::string WriteSfnt(const SfntFace& face) {
    const std::vector<const SfntTable*> tables = SortedTables(face);
    std::string out;
    AppendOffsetTable(out, face.version, tables.size());
    const size_t records = out.size();
    out.resize(records + tables.size() * 16);
    for (size_t i = 0; i < tables.size(); ++i) {
        // Padding comes before a table, so tables start on a multiple of four while the record
        // keeps the unpadded length.
        PadTo4(out);
        const size_t at = records + i * 16;
        Put32(out, at, tables[i]->tag);
        Put32(out, at + 4, Checksum(tables[i]->bytes));
        Put32(out, at + 8, uint32_t(out.size()));
        Put32(out, at + 12, uint32_t(tables[i]->bytes.size()));
        out += tables[i]->bytes;
    }
    PadTo4(out);
    return out;
}

std::string WriteCollection(const std::vector<SfntFace>& faces) {
    std::string out = "ttcf";
    Append16(out, 1);
    Append16(out, 0);
    Append32(out, uint32_t(faces.size()));
    const size_t faceOffsets = out.size();
    out.resize(faceOffsets + faces.size() * 4);
    // Every face's directory first, then the tables; the records are filled in as tables land.
    std::vector<std::pair<size_t, std::vector<const SfntTable*>>> directories;
    for (size_t f = 0; f < faces.size(); ++f) {
        Put32(out, faceOffsets + f * 4, uint32_t(out.size()));
        std::vector<const SfntTable*> tables = SortedTables(faces[f]);
        AppendOffsetTable(out, faces[f].version, tables.size());
        directories.push_back({out.size(), tables});
        out.resize(out.size() + tables.size() * 16);
    }
    std::map<std::pair<uint32_t, std::string>, uint32_t> written;  // (tag, bytes) -> offset
    for (const auto& [records, tables] : directories) {
        for (size_t i = 0; i < tables.size(); ++i) {
            const SfntTable& t = *tables[i];
            // The key holds a full copy of the bytes, so equal tables are found by content,
            // whichever face they come from.
            auto key = std::make_pair(t.tag, t.bytes);
            auto it = written.find(key);
            if (it == written.end()) {
                PadTo4(out);
                it = written.emplace(std::move(key), uint32_t(out.size())).first;
                out += t.bytes;
            }
            const size_t at = records + i * 16;
            Put32(out, at, t.tag);
            Put32(out, at + 4, Checksum(t.bytes));
            Put32(out, at + 8, it->second);
            Put32(out, at + 12, uint32_t(t.bytes.size()));
        }
    }
    PadTo4(out);
    return out;
}

}  // namespace kerbside::fontsubset

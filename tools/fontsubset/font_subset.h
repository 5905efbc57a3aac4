#pragma once
// Cutting a font file down to the glyphs that draw a set of characters, with HarfBuzz's
// subsetter (Debian's libharfbuzz-subset).
//
// What is kept: every glyph the characters map to in each face, and every glyph the face's
// default layout features can turn them into (ligatures, marks, local forms), with the outlines,
// the hinting, the metrics and the layout tables of those glyphs as they were. So a text of those
// characters shapes and rasterises exactly as with the full font.
//
// A collection keeps its first `faces` faces, in order, so a face keeps its index. Its faces share
// one glyph set (the union of what each needs, closed under every face's substitutions), so the
// outline and metrics tables come out the same for every face and the collection stores them once,
// as the full collection does.
#include <set>
#include <string>

namespace kerbside::fontsubset {

struct SubsetReport {
    bool ok = false;
    std::string error;
    int faces = 0;
    unsigned glyphs = 0;  // per face
    unsigned long long bytesBefore = 0, bytesAfter = 0;
};

// Writes the subset of `source` to `target` (a single face, or the first `faces` faces of a
// collection; 0 keeps every face).
SubsetReport SubsetFontFile(const std::string& source, const std::string& target,
                            const std::set<char32_t>& characters, unsigned faces);

}  // namespace kerbside::fontsubset

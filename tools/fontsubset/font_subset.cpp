#include "tools/fontsubset/font_subset.h"

#include <hb-subset.h>
#include <hb.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "tools/fontsubset/sfnt_file.h"

namespace kerbside::fontsubset {
namespace {

// HarfBuzz objects with their destroy functions.
struct BlobFree {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct FaceFree {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct SetFree {
    void operator()(hb_set_t* s) const { hb_set_destroy(s); }
};
struct InputFree {
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
struct PlanFree {
    void operator()(hb_subset_plan_t* p) const { hb_subset_plan_destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobFree>;
using Face = std::unique_ptr<hb_face_t, FaceFree>;
using Set = std::unique_ptr<hb_set_t, SetFree>;
using Input = std::unique_ptr<hb_subset_input_t, InputFree>;
using Plan = std::unique_ptr<hb_subset_plan_t, PlanFree>;

// What to keep of a face: the characters, and (for the faces of a collection) the glyphs.
Input MakeInput(const std::set<char32_t>& characters, const hb_set_t* glyphs) {
    Input input(hb_subset_input_create_or_fail());
    if (!input) return input;
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (char32_t c : characters) hb_set_add(unicodes, hb_codepoint_t(c));
    if (glyphs) hb_set_union(hb_subset_input_glyph_set(input.get()), glyphs);
    // The outline of the missing-glyph box stays, so a character the subset lacks still shows
    // as something. Hinting, layout features and names keep HarfBuzz's defaults (all kept).
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    return input;
}

// The original glyph ids a subset of the face would keep.
bool KeptGlyphs(hb_face_t* face, const hb_subset_input_t* input, hb_set_t* into) {
    Plan plan(hb_subset_plan_create_or_fail(face, input));
    if (!plan) return false;
    const hb_map_t* newToOld = hb_subset_plan_new_to_old_glyph_mapping(plan.get());
    const unsigned count = hb_map_get_population(newToOld);
    for (unsigned gid = 0; gid < count; ++gid)
        if (hb_map_has(newToOld, gid)) hb_set_add(into, hb_map_get(newToOld, gid));
    return true;
}

// The glyphs a subset keeps for the characters; the faces of a collection share one set, grown
// until no face needs more.
bool GlyphsToKeep(const std::vector<Face>& faces, const std::set<char32_t>& characters, bool shared,
                  hb_set_t* glyphs) {
    hb_set_clear(glyphs);
    for (int round = 0; round < 16; ++round) {
        Set grown(hb_set_create());
        for (const Face& face : faces) {
            Input input = MakeInput(characters, shared ? glyphs : nullptr);
            if (!input || !KeptGlyphs(face.get(), input.get(), grown.get())) return false;
        }
        const bool stable = hb_set_is_equal(grown.get(), glyphs);
        hb_set_set(glyphs, grown.get());
        if (stable || !shared) return true;
    }
    return true;
}

// Every character the face maps to one of the glyphs.
void AddCharactersOf(hb_face_t* face, const hb_set_t* glyphs, std::set<char32_t>& characters) {
    Set unicodes(hb_set_create());
    hb_face_collect_unicodes(face, unicodes.get());
    hb_font_t* font = hb_font_create(face);
    hb_codepoint_t u = HB_SET_VALUE_INVALID;
    while (hb_set_next(unicodes.get(), &u)) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(font, u, &glyph) && hb_set_has(glyphs, glyph))
            characters.insert(char32_t(u));
    }
    hb_font_destroy(font);
}

bool SubsetFace(hb_face_t* face, const hb_subset_input_t* input, SfntFace& out,
                std::string& error) {
    Face subset(hb_subset_or_fail(face, input));
    if (!subset) {
        error = "the subsetter failed";
        return false;
    }
    Blob blob(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    if (!data || !ReadSfnt(std::string(data, length), out)) {
        error = "the subset is not a font";
        return false;
    }
    return true;
}

// Writes beside the target and renames it over, so a failed run leaves no half font behind.
bool WriteAtomically(const std::string& target, const std::string& bytes, std::string& error) {
    const std::string temporary = target + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        error = "cannot rename " + temporary + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

SubsetReport SubsetFontFile(const std::string& source, const std::string& target,
                            const std::set<char32_t>& characters, unsigned faces) {
    SubsetReport report;
    Blob blob(hb_blob_create_from_file_or_fail(source.c_str()));
    if (!blob) {
        report.error = "cannot read " + source;
        return report;
    }
    report.bytesBefore = hb_blob_get_length(blob.get());
    const unsigned available = hb_face_count(blob.get());
    if (available == 0) {
        report.error = source + " holds no font";
        return report;
    }
    const unsigned count = faces == 0 || faces > available ? available : faces;
    std::vector<Face> originals;
    for (unsigned i = 0; i < count; ++i) {
        // Preprocessed once: the faces of a collection are cut several times below.
        Face face(hb_face_create(blob.get(), i));
        originals.emplace_back(hb_subset_preprocess(face.get()));
    }

    // The glyphs to keep, and the characters: every character the full font maps to a kept glyph
    // stays mapped (the auto-hinter chooses how to hint a glyph by the characters that reach it,
    // "ﬁ" for the fi ligature), until neither grows.
    std::set<char32_t> kept = characters;
    Set glyphs(hb_set_create());
    for (int round = 0; round < 8; ++round) {
        if (!GlyphsToKeep(originals, kept, available > 1, glyphs.get())) {
            report.error = "the subsetter cannot plan " + source;
            return report;
        }
        size_t before = kept.size();
        for (const Face& face : originals) AddCharactersOf(face.get(), glyphs.get(), kept);
        if (kept.size() == before) break;
    }

    std::vector<SfntFace> subsets(count);
    for (unsigned i = 0; i < count; ++i) {
        Input input = MakeInput(kept, available > 1 ? glyphs.get() : nullptr);
        if (!input || !SubsetFace(originals[i].get(), input.get(), subsets[i], report.error)) {
            report.error = source + " face " + std::to_string(i) + ": " + report.error;
            return report;
        }
    }
    for (const SfntTable& t : subsets[0].tables)
        if (t.tag == HB_TAG('m', 'a', 'x', 'p') && t.bytes.size() >= 6)
            report.glyphs = (unsigned(uint8_t(t.bytes[4])) << 8) | uint8_t(t.bytes[5]);
    const std::string bytes = available > 1 ? WriteCollection(subsets) : WriteSfnt(subsets[0]);
    if (!WriteAtomically(target, bytes, report.error)) return report;
    report.faces = int(count);
    report.bytesAfter = bytes.size();
    report.ok = true;
    return report;
}

}  // namespace kerbside::fontsubset

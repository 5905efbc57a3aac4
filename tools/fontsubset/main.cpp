// fontsubset: cuts the interface fonts down to the characters the game can show, at build time.
//
//   fontsubset --resources <content folder> --out <folder> [--collection-faces N] FONT...
//
// Each FONT (a .ttf, .otf or .ttc of the system's Noto packages) is written to the out folder
// under its own file name, holding only the glyphs the game's texts need (see
// shown_characters.h); a collection keeps its first N faces. One line per font says what it
// kept. Exit status 1 when any font could not be made (no half file is left behind).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/fontsubset/font_subset.h"
#include "tools/fontsubset/shown_characters.h"

namespace {

int Usage() {
    std::fputs("usage: fontsubset --resources DIR --out DIR [--collection-faces N] FONT...\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources, out;
    unsigned collectionFaces = 0;
    std::vector<std::string> fonts;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--resources") {
            const char* v = value();
            if (!v) return Usage();
            resources = v;
        } else if (a == "--out") {
            const char* v = value();
            if (!v) return Usage();
            out = v;
        } else if (a == "--collection-faces") {
            const char* v = value();
            char* end = nullptr;
            const long n = v ? std::strtol(v, &end, 10) : -1;
            if (!v || *end != '\0' || n < 0 || n > 64) return Usage();
            collectionFaces = unsigned(n);
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            fonts.push_back(a);
        }
    }
    if (resources.empty() || out.empty() || fonts.empty()) return Usage();

    const kerbside::fontsubset::ShownCharacters shown =
        kerbside::fontsubset::GatherShownCharacters(resources);
    if (!shown.error.empty()) {
        std::fprintf(stderr, "fontsubset: %s\n", shown.error.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::printf("fontsubset: %zu characters (%d from the text table, %d template texts)\n",
                shown.characters.size(), shown.tableCells, shown.templateTexts);
    int failures = 0;
    for (const std::string& font : fonts) {
        const std::string target =
            (std::filesystem::path(out) / std::filesystem::path(font).filename()).string();
        const kerbside::fontsubset::SubsetReport r =
            kerbside::fontsubset::SubsetFontFile(font, target, shown.characters, collectionFaces);
        if (!r.ok) {
            std::fprintf(stderr, "fontsubset: %s\n", r.error.c_str());
            failures++;
            continue;
        }
        std::printf("fontsubset: %s: %d face(s), %u glyphs, %.1f KB (from %.1f KB)\n",
                    std::filesystem::path(font).filename().c_str(), r.faces, r.glyphs,
                    double(r.bytesAfter) / 1024.0, double(r.bytesBefore) / 1024.0);
    }
    return failures ? 1 : 0;
}

#pragma once
// The characters the game can put on screen, gathered from the content it ships: every cell of
// the interface text table, every text written in a window or scene template, each language's own
// name in the language list, and a margin that the code's own texts and a new translation may
// reach for (digits and the format characters, common punctuation and currency signs, the full
// alphabets of the game's Latin, Cyrillic, Vietnamese and Thai languages, and the kana).
// Han characters and hangul syllables are too many for a margin: only those used are kept, and a
// test checks every text of the table against the fonts the build made.
#include <set>
#include <string>

namespace kerbside::fontsubset {

struct ShownCharacters {
    std::set<char32_t> characters;
    int tableCells = 0;     // characters read from the interface text table
    int templateTexts = 0;  // texts read from the templates
    std::string error;      // empty when the content was read
};

// Reads the content under a resource folder (refdata/language.tsv, ui/ and Prefab/ templates).
ShownCharacters GatherShownCharacters(const std::string& resourceRoot);

// The margin of characters kept whatever the content says.
void AddMargin(std::set<char32_t>& characters);

}  // namespace kerbside::fontsubset

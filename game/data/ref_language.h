#pragma once
// The interface texts in every language. The English text is the key; each other column holds
// its translation. A missing row or an empty cell shows the English text. A key that is not
// English itself (a text kept as the game first wrote it) has its English in the "EN" column.
#include <string>
#include <vector>

#include "game/data/ref_base.h"

namespace kerbside {

class RefLanguage : public RefBase {
public:
    std::string key;  // the English text
    std::string cn, de, es, fr, id, it, ja, ko, pt, ru, th, tr, vi, zhTw;
    std::string en;  // the English text when the key is not English; empty otherwise

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The key in the current language: the row's cell for it with "\n" turned into line breaks;
    // the key itself when there is no row or the cell is empty; empty for an empty key.
    // `isFormat` is kept for the callers and changes nothing.
    static std::string GetValue(const std::string& key, bool isFormat = false);
    // GetValue, then "{0}", "{1}" ... filled with the arguments.
    static std::string GetValueParam(const std::string& key, const std::vector<std::string>& args);

    // The cell for a language (English and the languages without a column: the EN cell, or the
    // key when that is empty).
    const std::string& TextFor(SystemLanguage language) const;

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<std::string, RefLanguage> cacheMap;
};

inline RefTable<std::string, RefLanguage> RefLanguage::cacheMap;

}  // namespace kerbside

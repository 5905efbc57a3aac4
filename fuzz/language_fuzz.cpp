// The language table: any text as the table of interface texts, then every text of it in every
// language the game offers, with placeholders filled as the windows fill them.
#include "fuzz/fuzz_input.h"
#include "game/base/current_language.h"
#include "game/data/d2_table_mgr.h"
#include "game/data/ref_language.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kerbside::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kerbside;
    D2TableMgr::LoadByTable(RefLanguage::cacheMap, D2TableMgr::LoadTableByText(
                                                       "language", fuzz::AsText(data, size), 2, 3));
    const SystemLanguage languages[] = {SystemLanguage::English,
                                        SystemLanguage::ChineseSimplified,
                                        SystemLanguage::German,
                                        SystemLanguage::Spanish,
                                        SystemLanguage::French,
                                        SystemLanguage::Indonesian,
                                        SystemLanguage::Italian,
                                        SystemLanguage::Japanese,
                                        SystemLanguage::Korean,
                                        SystemLanguage::Portuguese,
                                        SystemLanguage::Russian,
                                        SystemLanguage::Thai,
                                        SystemLanguage::Turkish,
                                        SystemLanguage::Vietnamese,
                                        SystemLanguage::ChineseTraditional};
    for (SystemLanguage language : languages) {
        SetCurrentLanguage(language);
        for (const auto& [key, row] : RefLanguage::cacheMap)
            (void)RefLanguage::GetValueParam(key, {"12", "3", "x"});
    }
    // Nothing outlives the input (libFuzzer looks for leaks whenever memory is kept).
    RefLanguage::cacheMap.Clear();
    return 0;
}

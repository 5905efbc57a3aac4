/*
 * Holds the fixed product table and the price text derived from a record. The table is built on
 * the first call and later calls return the same vector. MyIAPManager copies it and searches the
 * copy by id or reward type, so the row order decides which of several rows of one type counts as
 * first or last.
 */
#include "game/store/iap_data.h"

#include "game/base/text_format.h"

namespace kerbside {

std::string IAPData::PriceText() const {
    // desc wins, so a row of the table shows its own text, such as "$9.99"; the "US$" form appears
    // only for a record without one.
    if (!desc.empty()) return desc;
    return FormatComposite("US${0}", ArgTexts(defaultPrice));
}

const std::vector<IAPData>& IAPCatalogue() {
    using P = ProductType;
    // Values follow the member order of IAPData. Several rows may share a reward type: for "NoAds"
    // the first is busnoads30 and the last is busnoads30sale, so moving rows can change what a
    // selling screen offers.
    static const std::vector<IAPData> catalogue = {
        {"busnoads30", P::Consumable, 9.99f, "$9.99", "NoAds", 1, "adsNo"},
        {"busnoads30plus", P::Consumable, 11.99f, "$11.99", "NoAdsPlus", 1, "adsNo"},
        {"busreviveprop", P::Consumable, 4.99f, "$4.99", "ReviveProp", 1, "heart01"},
        {"busrevivesub", P::Consumable, 4.99f, "$4.99", "ReviveSub", 1, "heart01"},
        {"busunlock", P::Consumable, 0.99f, "$0.99", "Unlock", 1, "rich_01"},
        {"busprops", P::Consumable, 4.99f, "$4.99", "Props", 1, "heart01"},
        {"busgold1", P::Consumable, 1.99f, "$1.99", "Gold", 150, "coin_1"},
        {"busgold2", P::Consumable, 7.99f, "$7.99", "Gold", 700, "coin_2"},
        {"busgold3", P::Consumable, 14.99f, "$14.99", "Gold", 1800, "coin_3"},
        {"busgold4", P::Consumable, 29.99f, "$29.99", "Gold", 4000, "coin_4"},
        {"busgold5", P::Consumable, 49.99f, "$49.99", "Gold", 8000, "coin_5"},
        {"busgold6", P::Consumable, 99.99f, "$99.99", "Gold", 18000, "coin_6"},
        {"buspiggybank", P::Consumable, 1.99f, "$1.99", "PiggyBank", 1, ""},
        {"busbestvalue", P::Consumable, 14.99f, "$14.99", "BestValue", 1, ""},
        {"busnoads30sale", P::Consumable, 5.99f, "$5.99", "NoAds", 1, ""},
        {"busnoads30plussale", P::Consumable, 6.99f, "$6.99", "NoAdsPlus", 1, ""},
        {"busfirstcharge2", P::Consumable, 2.99f, "$2.99", "FirstCharge", 1, ""},
        {"buslimittime1", P::Consumable, 4.99f, "$4.99", "LimitTime", 1, ""},
    };
    return catalogue;
}

}  // namespace kerbside

/*
 * Gives typed access to saved values through the int, float and text calls of the engine's
 * preference store. Bools travel as ints, long numbers and dates as texts, so their calls build on
 * the int and text ones. A missing key yields the caller's fallback in silence; a value of the
 * wrong kind or a text that does not parse is logged first. Range limits apply only through the
 * variants that take lo and hi. Setters do not flush; SaveAll does.
 */
#include "game/data/local_save.h"

#include <charconv>
#include <limits>

namespace kerbside {
namespace {

// The store answers a value of another kind with the caller's fallback. Two reads with two
// different fallbacks tell "absent or of another kind" from a stored value equal to a fallback.
constexpr int kProbeA = std::numeric_limits<int>::min();
constexpr int kProbeB = std::numeric_limits<int>::min() + 1;
// The hex escape ends at the k, which is no hex digit. A probe text beginning with a to f or a
// digit would be drawn into the escape.
constexpr char kTextProbeA[] = "\x01kerbside-a";
constexpr char kTextProbeB[] = "\x01kerbside-b";

void ReportWrongKind(std::string_view key, const char* expected) {
    engine::Log::ErrorF("LocalSave: the value under \"{}\" is not {}; using the default", key,
                        expected);
}

}  // namespace

const std::vector<SaveKeyInfo>& SaveKeyInventory() {
    using namespace save_keys;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The getters in this class take their fallback from the caller and do not
    // consult this list; a default changed here must be changed at its caller too.
    static const std::vector<SaveKeyInfo> inventory = {
        {COUNT_MINUTE_KEY, SaveKind::Int, "0", "TimeMgr"},
        {COUNT_DAY_KEY, SaveKind::Int, "0", "TimeMgr"},
        {LAST_DATE_TIME, SaveKind::Date, "today", "TimeMgr"},
        {IS_NEW_PLAYER, SaveKind::Bool, "1", "TimeMgr"},
        {SOUND_KEY, SaveKind::Bool, "1", "SettingsMgr"},
        {MUSIC_KEY, SaveKind::Bool, "1", "SettingsMgr"},
        {VIBRATE_KEY, SaveKind::Bool, "1", "SettingsMgr"},
        {COLOR_AID_KEY, SaveKind::Bool, "0", "SettingsMgr"},
        {CUR_LANGUAGE_KEY, SaveKind::Int, "device language", "LanguageMgr"},
        {GUIDE_ID_KEY, SaveKind::Int, "0", "GuideMgr"},
        {GUIDE_LIST_KEY, SaveKind::IntList, "[]", "GuideMgr"},
        {LEVEL_KEY, SaveKind::Int, "1", "RoomData"},
        {REAL_LEVEL_KEY, SaveKind::Int, "written only", "RoomData"},
        {COMPLETE_LEVEL, SaveKind::Int, "written only", "RoomData"},
        {PROP_REFESH, SaveKind::Int, "0", "PropStock"},
        {PROP_VIP, SaveKind::Int, "0", "PropStock"},
        {PROP_SORT, SaveKind::Int, "0", "PropStock"},
        {PROP_TURBO, SaveKind::Int, "0", "PropStock"},
        {HELD_UNLOCK, SaveKind::Int, "0", "PropStock"},
        {RANDOM_LV, SaveKind::RecordList, "[]", "RoomData"},
        {RANDOM_USE_LV, SaveKind::RecordList, "[]", "RoomData"},
        {GOLD_KEY, SaveKind::Int, "120", "CurrencyMgr"},
        {HAMMER_KEY, SaveKind::Int, "0", "CurrencyMgr"},
        {GRADE_KEY, SaveKind::Int, "1", "GradeMgr"},
        {BEST_SCORE_KEY, SaveKind::Int, "0", "ScoreMgr"},
        {LAST_SIGNED_TIME_KEY, SaveKind::Date, "yesterday", "SignMgr"},
        {WIN_STREAK, SaveKind::Int, "0", "PiggyBankMgr"},
        {REWARD_GETS, SaveKind::IntList, "[]", "PiggyBankMgr"},
        {BUILDING_CUR_VALUE_KEY, SaveKind::Int, "0", "BuildingInfo"},
        {REMOVE_AD_TIME_KEY, SaveKind::Long, "0", "NoAdsMgr"},
        {LAST_REMOVE_AD_TIME_KEY, SaveKind::Long, "0", "NoAdsMgr"},
        {NOT_ADS_PUSH_KEY, SaveKind::Int, "0", "NoAdsMgr"},
        {LIMIT_NOT_ADS, SaveKind::Bool, "0", "NoAdsMgr"},
        {REMOVE_AD_TYPE, SaveKind::Text, "None", "MyAdManager"},
        {USE_ITEM_ID_KEY, SaveKind::Int, "0", "ShopMgr"},
        {UNLOCK_LIMIT_KEY, SaveKind::Int, "0", "ShopMgr"},
        {FREE_COIN_LIMIT_KEY, SaveKind::Int, "0", "ShopMgr"},
        {FIRST_CHARGES_KEY, SaveKind::TextList, "[]", "ShopMgr"},
        {CHARGES_KEY, SaveKind::RecordList, "[]", "ShopMgr"},
        {IAP_GRANTED, SaveKind::TextList, "[]", "MyIAPManager"},
        {LEVEL_ENTER, SaveKind::TextList, "[]", "MyEventManager"},
        {LEVEL_ENTER_LOOP, SaveKind::TextList, "[]", "MyEventManager"},
        {LEVEL_SUCCESS, SaveKind::TextList, "[]", "MyEventManager"},
        {LEVEL_SUCCESS_LOOP, SaveKind::TextList, "[]", "MyEventManager"},
        {REWARD_AD_COUNT, SaveKind::Int, "0", "AdManager"},
        {INTERSTITIAL_AD_COUNT, SaveKind::Int, "0", "AdManager"},
        {AD_IS_FIRST_OPEN, SaveKind::Int, "1", "AdManager"},
        {REMOVE_AD_KEY, SaveKind::Int, "-1", "AdManager"},
        {PENDING_CLAIM, SaveKind::Int, "0", "LevelClaim"},
    };
    return inventory;
}

bool LocalSave::HasKey(std::string_view key) {
    return engine::Prefs().HasKey(key);
}

namespace {

// A stored number brought within [lo, hi], logged when it was outside.
template <typename T>
T Within(std::string_view key, T value, T lo, T hi) {
    // Both ends are allowed, and lo must not exceed hi. The corrected value is not written back,
    // so the same stored value is logged again at the next read.
    if (value >= lo && value <= hi) return value;
    const T within = value < lo ? lo : hi;
    engine::Log::ErrorF("LocalSave: the value {} under \"{}\" is outside {}..{}; using {}", value,
                        key, lo, hi, within);
    return within;
}

}  // namespace

// The fallback goes through the same limits: a missing key with fallback 0 and range 1..5 gives 1
// and a log entry.
int LocalSave::GetIntIn(std::string_view key, int fallback, int lo, int hi) {
    return Within(key, GetInt(key, fallback), lo, hi);
}

int64_t LocalSave::GetLongIn(std::string_view key, int64_t fallback, int64_t lo, int64_t hi) {
    return Within(key, GetLong(key, fallback), lo, hi);
}

// Looks through lists and objects at any depth and answers false at the first real number that
// JsonToInt cannot convert. Integers of any size, texts, bools and nulls pass unexamined, so a
// true result does not mean that the integers fit.
bool LocalSave::NumbersConvert(const nlohmann::json& value) {
    if (value.is_number_float()) {
        int whole = 0;
        return engine::JsonToInt(value, whole);
    }
    if (value.is_array() || value.is_object()) {
        for (const auto& item : value)
            if (!NumbersConvert(item)) return false;
    }
    return true;
}

// Stricter than NumbersConvert on a flat list: each element itself must convert to an int,
// integers included. The converted numbers are thrown away, and an empty list passes.
bool LocalSave::IntsFit(const nlohmann::json& list) {
    int whole = 0;
    for (const auto& item : list)
        if (!engine::JsonToInt(item, whole)) return false;
    return true;
}

int LocalSave::GetInt(std::string_view key, int fallback) {
    engine::PrefStore& store = engine::Prefs();
    if (!store.HasKey(key)) return fallback;
    // A stored 7 comes back at once. For a stored text the first read gives kProbeA and the second
    // kProbeB, so the kind is wrong. A stored value equal to kProbeA gives kProbeA both times and
    // is returned as real.
    int a = store.GetInt(key, kProbeA);
    if (a != kProbeA) return a;
    if (store.GetInt(key, kProbeB) == kProbeA) return kProbeA;  // the stored value is the probe
    ReportWrongKind(key, "an integer");
    return fallback;
}

void LocalSave::SetInt(std::string_view key, int value) {
    engine::Prefs().SetInt(key, value);
}

float LocalSave::GetFloat(std::string_view key, float fallback) {
    engine::PrefStore& store = engine::Prefs();
    if (!store.HasKey(key)) return fallback;
    // The same two reads as in GetInt, with -1 and -2 as probes. Both are exact in a float, so
    // comparing with == is reliable, and a stored -1 is still told apart from a wrong kind.
    float a = store.GetFloat(key, -1.f);
    if (a != -1.f) return a;
    if (store.GetFloat(key, -2.f) == -1.f) return -1.f;
    ReportWrongKind(key, "a number");
    return fallback;
}

void LocalSave::SetFloat(std::string_view key, float value) {
    engine::Prefs().SetFloat(key, value);
}

std::string LocalSave::GetString(std::string_view key, std::string_view fallback) {
    engine::PrefStore& store = engine::Prefs();
    if (!store.HasKey(key)) return std::string(fallback);
    std::string a = store.GetString(key, kTextProbeA);
    if (a != kTextProbeA) return a;
    // Getting the first probe back although the second was offered means that the text is really
    // stored.
    if (store.GetString(key, kTextProbeB) == kTextProbeA) return a;
    ReportWrongKind(key, "a text");
    return std::string(fallback);
}

void LocalSave::SetString(std::string_view key, std::string_view value) {
    engine::Prefs().SetString(key, value);
}

bool LocalSave::GetBool(std::string_view key, bool fallback) {
    // Only 1 counts as true, so a stored 2 reads as false whatever the fallback and without a log
    // entry. A value of another kind gives the fallback through GetInt.
    return GetInt(key, fallback ? 1 : 0) == 1;
}

void LocalSave::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

int64_t LocalSave::GetLong(std::string_view key, int64_t fallback) {
    if (!HasKey(key)) return fallback;
    // The fallback goes in as text, so when the stored value is of another kind GetString logs it
    // once and the text parsed below gives the fallback again, with no second message.
    std::string text = GetString(key, std::to_string(fallback));
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 without an error;
    // the end test refuses it. A leading space or plus sign and a number beyond 64 bits fail too.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::ErrorF(
            "LocalSave: the value under \"{}\" is not a whole number: \"{}\"; using the default",
            key, text);
        return fallback;
    }
    return value;
}

void LocalSave::SetLong(std::string_view key, int64_t value) {
    // The number is stored as text, so the key must be read with GetLong; GetInt would report a
    // wrong kind.
    SetString(key, std::to_string(value));
}

DateTime LocalSave::GetDate(std::string_view key, const DateTime& fallback) {
    if (!HasKey(key)) return fallback;
    std::string text = GetString(key, "");
    // ParseEnUs must accept what ToEnUsText writes in SetDate. A change to one side alone would
    // turn dates already saved into fallbacks.
    std::optional<DateTime> parsed = DateTime::ParseEnUs(text);
    if (!parsed) {
        engine::Log::ErrorF("LocalSave: the date under \"{}\" cannot be read: \"{}\"; using {}",
                            key, text, fallback.ToEnUsText());
        return fallback;
    }
    return *parsed;
}

void LocalSave::SetDate(std::string_view key, const DateTime& value) {
    SetString(key, value.ToEnUsText());
}

void LocalSave::SaveAll() {
    engine::Prefs().Flush();
}
void LocalSave::DeleteAll() {
    engine::Prefs().DeleteAll();
}
void LocalSave::DeleteKey(std::string_view key) {
    engine::Prefs().DeleteKey(key);
}

// Only logs; handing back the empty list that the message announces is up to the caller.
void LocalSave::ReportBadList(std::string_view key, std::string_view text) {
    // The text may be as long as a stored text can be; its start says enough.
    constexpr size_t SHOWN = 200;
    // A text of 200 bytes is shown whole; one of 5000 is cut to its first 200, followed by "...
    // (5000 bytes)".
    const std::string shown = text.size() > SHOWN ? std::string(text.substr(0, SHOWN)) + "... (" +
                                                        std::to_string(text.size()) + " bytes)"
                                                  : std::string(text);
    engine::Log::ErrorF("LocalSave: the list under \"{}\" cannot be read: {}; using an empty list",
                        key, shown);
}

}  // namespace kerbside

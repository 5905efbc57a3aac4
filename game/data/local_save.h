#pragma once
// The game's gateway to the preference store: typed reads and writes under the keys below, and a
// JSON envelope that stores a whole list as one text value ({"target":[...]}).
//
// Every owner reads its keys once in its Init and writes a key back the moment its value changes;
// the store is flushed on focus loss, on quit and every 60 seconds. Stored values are outside
// input: a value of the wrong kind, or a list whose text is not the envelope, is logged and read
// as the default, so a damaged save never stops the game from starting. Owners read numbers with
// their bounds (GetIntIn: a value outside is logged and brought within them, nothing else is
// lost), and a stored list is read only when its text is at most limits::MAX_STORED_TEXT bytes,
// it holds at most MAX_STORED_LIST elements and every number in it converts without loss (a
// real with a fraction or past an int, such as 1e10, makes the list unreadable: the game only
// ever writes whole numbers there).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/json_fields.h"
#include "engine/store/pref_store.h"
#include "game/base/date_time.h"
#include "game/base/game_enums.h"
#include "game/data/content_limits.h"

// Declares the JSON conversions of a stored record, fields in the order given (write them in
// declaration order), for both nlohmann::json and the ordered form the save writes. Put it in the
// record's own namespace. A missing field on reading makes the whole stored list read as empty.
#define KERBSIDE_SAVE_RECORD(Type, ...)                                            \
    template <typename BasicJsonType>                                              \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))   \
    }                                                                              \
    template <typename BasicJsonType>                                              \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__)) \
    }

namespace kerbside {

// Every key the game reads or writes. The owners use these constants, never the literals.
namespace save_keys {
// TimeMgr
inline constexpr char COUNT_MINUTE_KEY[] = "CountMinute";
inline constexpr char COUNT_DAY_KEY[] = "CountDay";
inline constexpr char LAST_DATE_TIME[] = "LAST_DATE_TIME";
inline constexpr char IS_NEW_PLAYER[] = "IS_NEW_PLAYER";
// SettingsMgr
inline constexpr char SOUND_KEY[] = "OpenSound";
inline constexpr char MUSIC_KEY[] = "OpenMusic";
inline constexpr char VIBRATE_KEY[] = "OpenVibrate";
// The colour-blind aid (a shape for each bus colour), off until the player turns it on.
inline constexpr char COLOR_AID_KEY[] = "ColorAid";
// LanguageMgr
inline constexpr char CUR_LANGUAGE_KEY[] = "CurLanguage";
// GuideMgr
inline constexpr char GUIDE_ID_KEY[] = "GuideId";
inline constexpr char GUIDE_LIST_KEY[] = "GuideList";
// RoomData
inline constexpr char LEVEL_KEY[] = "LEVEL_KEY";
inline constexpr char REAL_LEVEL_KEY[] = "REAL_LEVEL_KEY";
inline constexpr char COMPLETE_LEVEL[] = "COMPLETE_LEVEL";
inline constexpr char PROP_REFESH[] = "PROP_REFESH";
inline constexpr char PROP_VIP[] = "PROP_VIP";
inline constexpr char PROP_SORT[] = "PROP_SORT";
inline constexpr char PROP_TURBO[] = "PROP_TURBO";
inline constexpr char RANDOM_LV[] = "RANDOM_LV";
inline constexpr char RANDOM_USE_LV[] = "RANDOM_USE_LV";
// PropStock (the four prop keys above, and the spot unlocks bought while no level could take them)
inline constexpr char HELD_UNLOCK[] = "IAP_HELD_UNLOCK";
// CurrencyMgr
inline constexpr char GOLD_KEY[] = "Gold";
inline constexpr char HAMMER_KEY[] = "HAMMER_KEY";
// GradeMgr, ScoreMgr, SignMgr
inline constexpr char GRADE_KEY[] = "Grade";
inline constexpr char BEST_SCORE_KEY[] = "BestScore";
inline constexpr char LAST_SIGNED_TIME_KEY[] = "LastSignedTime";
// PiggyBankMgr
inline constexpr char WIN_STREAK[] = "WIN_STREAK";
inline constexpr char REWARD_GETS[] = "REWARD_GETS";
// BuildingInfo: format with the building identifier.
inline constexpr char BUILDING_CUR_VALUE_KEY[] = "BuildingCurValue_{0}";
// NoAdsMgr
inline constexpr char REMOVE_AD_TIME_KEY[] = "Remove_AD_Time";
inline constexpr char LAST_REMOVE_AD_TIME_KEY[] = "Last_Remove_AD_Time";
inline constexpr char NOT_ADS_PUSH_KEY[] = "NotAdsPush";
inline constexpr char LIMIT_NOT_ADS[] = "LIMIT_NOT_ADS";
// MyAdManager
inline constexpr char REMOVE_AD_TYPE[] = "REMOVE_AD_TYPE";
// ShopMgr (the unlockable items take their id appended to the two prefixes)
inline constexpr char USE_ITEM_ID_KEY[] = "UseItemID";
inline constexpr char UNLOCK_ITEM_ID_PREFIX[] = "UnLockItemId";
inline constexpr char NEW_ITEM_ID_PREFIX[] = "NewItemId";
inline constexpr char UNLOCK_LIMIT_KEY[] = "UnlockLimit";
inline constexpr char FREE_COIN_LIMIT_KEY[] = "FREE_COIN_LIMIT";
inline constexpr char FIRST_CHARGES_KEY[] = "FIRST_CHARGES";
inline constexpr char CHARGES_KEY[] = "CHARGES_KEY";
// MyIAPManager: the store transactions granted and not yet confirmed consumed by the store
inline constexpr char IAP_GRANTED[] = "IAP_GRANTED";
// MyEventManager
inline constexpr char LEVEL_ENTER[] = "EVENT_LEVEL_ENTER";
inline constexpr char LEVEL_ENTER_LOOP[] = "EVENT_LEVEL_ENTER_LOOP";
inline constexpr char LEVEL_SUCCESS[] = "EVENT_LEVEL_SUCCESS";
inline constexpr char LEVEL_SUCCESS_LOOP[] = "EVENT_LEVEL_SUCCESS_LOOP";
// AdManager (written straight to the store; the two flags are 1 true, -1 false)
inline constexpr char REWARD_AD_COUNT[] = "PLAYER_AD_COUNT";
inline constexpr char INTERSTITIAL_AD_COUNT[] = "PLAYER_INTERSTITIAL_AD_COUNT";
inline constexpr char AD_IS_FIRST_OPEN[] = "AD_IS_FIRST_OPEN";
inline constexpr char REMOVE_AD_KEY[] = "REMOVE_NO_KEY";
// LevelClaim: the coins of a won level not yet claimed on its win panel
inline constexpr char PENDING_CLAIM[] = "PENDING_CLAIM";
}  // namespace save_keys

// The defaults of a fresh install.
namespace save_defaults {
inline constexpr int GOLD = 120;
inline constexpr int HAMMER = 0;
inline constexpr int LEVEL = 1;
inline constexpr int GRADE = 1;
inline constexpr bool OPEN_SOUND = true;
inline constexpr bool OPEN_MUSIC = true;
inline constexpr bool OPEN_VIBRATE = true;
inline constexpr bool COLOR_AID = false;
inline constexpr bool IS_NEW_PLAYER = true;
inline constexpr int AD_IS_FIRST_OPEN = 1;
inline constexpr int REMOVE_AD_KEY = -1;
}  // namespace save_defaults

enum class SaveKind { Int, Bool, Text, Long, Date, IntList, TextList, RecordList };

// One row of the key inventory: what is stored under a key and what an absent key reads as
// ("today", "yesterday" and "device language" are worked out by their owners).
struct SaveKeyInfo {
    std::string_view key;
    SaveKind kind;
    std::string_view absent;
    std::string_view owner;
};
// Every key of the game (the building key once, with its "{0}").
const std::vector<SaveKeyInfo>& SaveKeyInventory();

// The list envelope: {"target":[...]}. Elements convert through nlohmann's to_json/from_json;
// record elements keep their fields in declaration order (ordered_json), e.g. LevelItem as
// {"Lv":12,"SubLv":2}. Give a record its conversions with KERBSIDE_SAVE_RECORD beside the type
// (a record declared with NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE works too, its fields sorted by name).
template <typename T>
struct Serialization {
    std::vector<T> target;
    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
    std::vector<T> ToList() const { return target; }
};

class LocalSave {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    // GetInt within [lo, hi]: a stored value outside is logged and brought to the nearer bound.
    static int GetIntIn(std::string_view key, int fallback, int lo, int hi);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float fallback = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetString(std::string_view key, std::string_view value);
    // True only when the stored integer is exactly 1.
    static bool GetBool(std::string_view key, bool fallback);
    static void SetBool(std::string_view key, bool value);
    // 64-bit values (time stamps) are kept as decimal text.
    static int64_t GetLong(std::string_view key, int64_t fallback = 0);
    // GetLong within [lo, hi], as GetIntIn.
    static int64_t GetLongIn(std::string_view key, int64_t fallback, int64_t lo, int64_t hi);
    static void SetLong(std::string_view key, int64_t value);
    // Dates in their "en-US" text form; an unreadable text is logged and gives the fallback.
    static DateTime GetDate(std::string_view key, const DateTime& fallback);
    static void SetDate(std::string_view key, const DateTime& value);

    // The same with an enumeration member's name as the key.
    template <typename E>
    static int GetInt(E keyObject, int fallback) requires std::is_enum_v<E> {
        return GetInt(EnumName(keyObject), fallback);
    }
    template <typename E>
    static void SetInt(E keyObject, int value) requires std::is_enum_v<E> {
        SetInt(EnumName(keyObject), value);
    }

    template <typename T>
    static void SetList(std::string_view key, const std::vector<T>& list) {
        nlohmann::ordered_json envelope;
        envelope["target"] = ToJsonList(Serialization<T>(list).target);
        // A text element with broken UTF-8 (read from outside) would make the dump throw.
        SetString(key, envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    // Absent or empty → an empty list. Text that is not the envelope, or elements of another
    // kind → a logged error and an empty list.
    template <typename T>
    static std::vector<T> GetList(std::string_view key) {
        std::string text = GetString(key, "");
        if (text.empty()) return {};
        auto envelope =
            engine::ParseJsonBounded(text, nullptr, LIST_MAX_DEPTH, limits::MAX_STORED_TEXT);
        if (envelope.is_discarded() || !envelope.is_object() || !envelope.contains("target") ||
            !envelope["target"].is_array() ||
            envelope["target"].size() > static_cast<size_t>(limits::MAX_STORED_LIST) ||
            !NumbersConvert(envelope["target"]) ||
            (std::is_same_v<T, int> && !IntsFit(envelope["target"]))) {
            ReportBadList(key, text);
            return {};
        }
        // The one place a stored list meets the JSON library's conversion; it reports a bad
        // element by throwing, which is turned into the logged default here.
        try {
            if constexpr (requires(const nlohmann::json& j) { j.template get<std::vector<T>>(); }) {
                return Serialization<T>(envelope["target"].template get<std::vector<T>>()).ToList();
            } else {
                auto ordered = nlohmann::ordered_json::parse(text);
                return Serialization<T>(ordered["target"].template get<std::vector<T>>()).ToList();
            }
        } catch (const nlohmann::json::exception&) {
            ReportBadList(key, text);
            return {};
        }
    }

    static void SaveAll();
    static void DeleteAll();
    static void DeleteKey(std::string_view key);

private:
    // Records with ordered conversions keep their declaration order; records declared with
    // nlohmann's own macro go through nlohmann::json and come out with their fields sorted.
    template <typename T>
    static nlohmann::ordered_json ToJsonList(const std::vector<T>& list) {
        if constexpr (std::is_constructible_v<nlohmann::ordered_json, const std::vector<T>&>)
            return nlohmann::ordered_json(list);
        else
            return nlohmann::ordered_json::parse(nlohmann::json(list).dump());
    }
    static void ReportBadList(std::string_view key, std::string_view text);
    // Envelope, list, record, field: a stored list nests no deeper than a few levels.
    static constexpr int LIST_MAX_DEPTH = 8;
    // Every real in the value is whole and fits an int (so any conversion is exact).
    static bool NumbersConvert(const nlohmann::json& value);
    // Every element is a whole number that fits an int.
    static bool IntsFit(const nlohmann::json& list);
};

}  // namespace kerbside

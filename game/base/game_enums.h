/*
 * Defines int-based enumerations and a compile-time table of names for each, so that values can be
 * turned into text and back. KERBSIDE_ENUM_INFO fills a specialisation of EnumInfo with name and
 * value pairs, and the templates at the end scan that table: EnumName goes from value to text,
 * TryParseEnum from text to value, and IsEnumMember tests a plain integer. The tables are written
 * by hand, separately from the enumerations, so a new member must be added in both places.
 */
#pragma once
// The game's shared enumerations. Every one is a 32-bit integer with fixed values: they travel in
// messages, tables and the save as these integers (or, in tables and a few stored texts, as the
// member names), so a value never changes once it has shipped.
//
// EnumInfo<E> lists the members of each enumeration by name. EnumName, TryParseEnum and
// IsEnumMember read it: tables name enumeration cells by member (letter case ignored) and the
// log names values by member.
#include <cstddef>
#include <string>
#include <string_view>

namespace kerbside {

// Values run from 0 to 11 without a gap, so a member can be cast to an index into a 12-entry
// array.
enum class ColorEnum : int {
    Color_0 = 0,
    Color_1 = 1,
    Color_2 = 2,
    Color_3 = 3,
    Color_4 = 4,
    Color_5 = 5,
    Color_6 = 6,
    Color_7 = 7,
    Color_8 = 8,
    Color_9 = 9,
    Color_10 = 10,
    Color_11 = 11,
};
// The value of a bus type is its number of seats.
enum class BusType : int { Ambulance = 1, Small = 4, Medium = 6, Large = 10 };
enum class BusStatus : int {
    Wait = 0,
    Move = 1,
    Parking = 2,
    Full = 3,
    Leaving = 4,
    Leave = 5,
    Broken = 6
};
enum class ItemState : int { Lock = 0, CanUse = 1, InUse = 2 };
enum class ParkType : int { Normal = 0, VIP = 1 };
// Cheku is the garage.
enum class PlaceEnum : int { Normal = 0, Cheku = 1, Conveyor = 2 };
enum class LevelType : int { Normal = 0, Ambulance = 1 };
// Starts at 1, so an integer left at 0 is not a member, unlike in the enumerations that start at
// 0.
enum class LevelGameState : int { Playing = 1, Pass = 2, Fail = 3 };
// Ambulance is 2 here but 1 in LevelType and BusType, so a cast between them changes the meaning.
enum class FailType : int { Normal = 0, Bomb = 1, Ambulance = 2, CarAccident = 3 };
// Noraml is the exact text EnumName writes and TryParseEnum matches, so renaming the member
// changes which texts can be read.
enum class ReviveType : int { Noraml = 0, IapProp = 1 };
// The numbers do not line up with AdType: Sort is 2 and AddSort 6, Unlock is 4 and AddUnlock 3.
// Translate between the two member by member.
enum class PropTypeEnum : int { Gold = 0, VIP = 1, Sort = 2, Refesh = 3, Unlock = 4, Turbo = 5 };
enum class OperateModeEnum : int { Default = 0, VIP = 1, Stop = 2 };
enum class BombStage : int { Wait = 0, Ignition = 1, Explode = 2, Remove = 3 };
enum class PeopleStage : int { Wait = 0, ToBus = 1, InBus = 2 };
// GameOver is 4 here and in BattleState, but other numbers differ: 3 is Battle here and WaitRevive
// there.
enum class GameState : int { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
enum class BattleState : int { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };
enum class WindowType : int { Normal = 0, Modal = 1, Tips = 2, System = 3 };
// There is no member 2, so code that walks the numbers from 0 to 8 must skip it.
enum class AdType : int {
    None = 0,
    ReviveAd = 1,
    AddUnlock = 3,
    AddRefesh = 4,
    AddVIP = 5,
    AddSort = 6,
    DoubleCoin = 7,
    AddTurbo = 8,
};
enum class RemoveADType : int { None = 0, NoAds = 1, Plus = 2 };
enum class CurrencyType : int { Gold = 0, Diamond = 1, Hammer = 2 };
enum class SoundVolumType : int { Small = 0, Mid = 1, Loud = 2 };
// Kinds of the framework's unlockable items, sign-in rewards and tasks (no screen shows them).
enum class UnLockType : int { None = 0, Gold = 1, Task = 2 };
enum class RewardType : int { Coin = 0, Item = 1 };
enum class TaskType : int {
    Nothing = 0,
    SignInDay = 1,
    GradeNum = 2,
    BestScore = 3,
    GameTimes = 4,
    ReliveTimes = 5
};

// The device's language as the platform names it; stored under "CurLanguage" as this integer.
enum class SystemLanguage : int {
    // Value 0 is a real language, so an integer left at 0 reads as Afrikaans; Unknown is 42.
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// The name is a view and owns nothing; KM points it at a string literal, which lives as long as
// the program.
template <typename E>
struct EnumMember {
    std::string_view name;
    E value;
};

// Specialised below for every enumeration: typeName and the members in declaration order.
template <typename E>
struct EnumInfo;

// Specialises EnumInfo for E. The array takes its length from the entries passed, so there is no
// count to maintain. The caller supplies the closing semicolon, and calls stand in namespace
// kerbside, where EnumInfo is declared.
#define KERBSIDE_ENUM_INFO(E, ...)                                \
    template <>                                                   \
    struct EnumInfo<E> {                                          \
        static constexpr std::string_view typeName = #E;          \
        static constexpr EnumMember<E> members[] = {__VA_ARGS__}; \
    }

// Builds the text and the value from the one token m, so they can't disagree: KM(BusType, Small)
// pairs the text Small with BusType::Small, and a misspelt member does not compile. The short
// macro name is undefined after the last table to keep it out of including files.
#define KM(E, m)    \
    EnumMember<E> { \
#m, E::m    \
    }
// An entry left out of a table still compiles. Without Color_11 here, EnumName would return 11 for
// it and TryParseEnum would refuse both Color_11 and 11.
KERBSIDE_ENUM_INFO(ColorEnum, KM(ColorEnum, Color_0), KM(ColorEnum, Color_1),
                   KM(ColorEnum, Color_2), KM(ColorEnum, Color_3), KM(ColorEnum, Color_4),
                   KM(ColorEnum, Color_5), KM(ColorEnum, Color_6), KM(ColorEnum, Color_7),
                   KM(ColorEnum, Color_8), KM(ColorEnum, Color_9), KM(ColorEnum, Color_10),
                   KM(ColorEnum, Color_11));
// Only the listed numbers count as members: 6 is accepted as Medium, while 0 and 5 are refused.
KERBSIDE_ENUM_INFO(BusType, KM(BusType, Ambulance), KM(BusType, Small), KM(BusType, Medium),
                   KM(BusType, Large));
KERBSIDE_ENUM_INFO(BusStatus, KM(BusStatus, Wait), KM(BusStatus, Move), KM(BusStatus, Parking),
                   KM(BusStatus, Full), KM(BusStatus, Leaving), KM(BusStatus, Leave),
                   KM(BusStatus, Broken));
KERBSIDE_ENUM_INFO(ItemState, KM(ItemState, Lock), KM(ItemState, CanUse), KM(ItemState, InUse));
KERBSIDE_ENUM_INFO(ParkType, KM(ParkType, Normal), KM(ParkType, VIP));
KERBSIDE_ENUM_INFO(PlaceEnum, KM(PlaceEnum, Normal), KM(PlaceEnum, Cheku), KM(PlaceEnum, Conveyor));
KERBSIDE_ENUM_INFO(LevelType, KM(LevelType, Normal), KM(LevelType, Ambulance));
KERBSIDE_ENUM_INFO(LevelGameState, KM(LevelGameState, Playing), KM(LevelGameState, Pass),
                   KM(LevelGameState, Fail));
KERBSIDE_ENUM_INFO(FailType, KM(FailType, Normal), KM(FailType, Bomb), KM(FailType, Ambulance),
                   KM(FailType, CarAccident));
KERBSIDE_ENUM_INFO(ReviveType, KM(ReviveType, Noraml), KM(ReviveType, IapProp));
KERBSIDE_ENUM_INFO(PropTypeEnum, KM(PropTypeEnum, Gold), KM(PropTypeEnum, VIP),
                   KM(PropTypeEnum, Sort), KM(PropTypeEnum, Refesh), KM(PropTypeEnum, Unlock),
                   KM(PropTypeEnum, Turbo));
KERBSIDE_ENUM_INFO(OperateModeEnum, KM(OperateModeEnum, Default), KM(OperateModeEnum, VIP),
                   KM(OperateModeEnum, Stop));
KERBSIDE_ENUM_INFO(BombStage, KM(BombStage, Wait), KM(BombStage, Ignition), KM(BombStage, Explode),
                   KM(BombStage, Remove));
KERBSIDE_ENUM_INFO(PeopleStage, KM(PeopleStage, Wait), KM(PeopleStage, ToBus),
                   KM(PeopleStage, InBus));
KERBSIDE_ENUM_INFO(GameState, KM(GameState, None), KM(GameState, Loading), KM(GameState, Main),
                   KM(GameState, Battle), KM(GameState, GameOver));
KERBSIDE_ENUM_INFO(BattleState, KM(BattleState, Wait), KM(BattleState, Game),
                   KM(BattleState, Pause), KM(BattleState, WaitRevive), KM(BattleState, GameOver));
KERBSIDE_ENUM_INFO(WindowType, KM(WindowType, Normal), KM(WindowType, Modal), KM(WindowType, Tips),
                   KM(WindowType, System));
KERBSIDE_ENUM_INFO(AdType, KM(AdType, None), KM(AdType, ReviveAd), KM(AdType, AddUnlock),
                   KM(AdType, AddRefesh), KM(AdType, AddVIP), KM(AdType, AddSort),
                   KM(AdType, DoubleCoin), KM(AdType, AddTurbo));
KERBSIDE_ENUM_INFO(RemoveADType, KM(RemoveADType, None), KM(RemoveADType, NoAds),
                   KM(RemoveADType, Plus));
KERBSIDE_ENUM_INFO(CurrencyType, KM(CurrencyType, Gold), KM(CurrencyType, Diamond),
                   KM(CurrencyType, Hammer));
KERBSIDE_ENUM_INFO(SoundVolumType, KM(SoundVolumType, Small), KM(SoundVolumType, Mid),
                   KM(SoundVolumType, Loud));
KERBSIDE_ENUM_INFO(UnLockType, KM(UnLockType, None), KM(UnLockType, Gold), KM(UnLockType, Task));
KERBSIDE_ENUM_INFO(RewardType, KM(RewardType, Coin), KM(RewardType, Item));
KERBSIDE_ENUM_INFO(TaskType, KM(TaskType, Nothing), KM(TaskType, SignInDay), KM(TaskType, GradeNum),
                   KM(TaskType, BestScore), KM(TaskType, GameTimes), KM(TaskType, ReliveTimes));
// Matching is on the whole name, so the text chinese selects Chinese and not ChineseSimplified or
// ChineseTraditional.
KERBSIDE_ENUM_INFO(
    SystemLanguage, KM(SystemLanguage, Afrikaans), KM(SystemLanguage, Arabic),
    KM(SystemLanguage, Basque), KM(SystemLanguage, Belarusian), KM(SystemLanguage, Bulgarian),
    KM(SystemLanguage, Catalan), KM(SystemLanguage, Chinese), KM(SystemLanguage, Czech),
    KM(SystemLanguage, Danish), KM(SystemLanguage, Dutch), KM(SystemLanguage, English),
    KM(SystemLanguage, Estonian), KM(SystemLanguage, Faroese), KM(SystemLanguage, Finnish),
    KM(SystemLanguage, French), KM(SystemLanguage, German), KM(SystemLanguage, Greek),
    KM(SystemLanguage, Hebrew), KM(SystemLanguage, Hungarian), KM(SystemLanguage, Icelandic),
    KM(SystemLanguage, Indonesian), KM(SystemLanguage, Italian), KM(SystemLanguage, Japanese),
    KM(SystemLanguage, Korean), KM(SystemLanguage, Latvian), KM(SystemLanguage, Lithuanian),
    KM(SystemLanguage, Norwegian), KM(SystemLanguage, Polish), KM(SystemLanguage, Portuguese),
    KM(SystemLanguage, Romanian), KM(SystemLanguage, Russian), KM(SystemLanguage, SerboCroatian),
    KM(SystemLanguage, Slovak), KM(SystemLanguage, Slovenian), KM(SystemLanguage, Spanish),
    KM(SystemLanguage, Swedish), KM(SystemLanguage, Thai), KM(SystemLanguage, Turkish),
    KM(SystemLanguage, Ukrainian), KM(SystemLanguage, Vietnamese),
    KM(SystemLanguage, ChineseSimplified), KM(SystemLanguage, ChineseTraditional),
    KM(SystemLanguage, Unknown));
#undef KM

namespace detail {
// Declared ahead of the templates that call it; the body needs no template parameter and stays in
// the source file.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// A decimal integer with an optional sign and nothing else; false otherwise.
bool ParseDecimalInt(std::string_view text, int& out);
}  // namespace detail

// EnumInfo has no general definition, so using an enumeration without a table fails at compile
// time.
template <typename E>
constexpr std::string_view EnumTypeName() {
    return EnumInfo<E>::typeName;
}

// Takes a plain int so that a number can be tested before it is cast to E. Gaps count as
// non-members: for AdType, 2 gives false.
template <typename E>
bool IsEnumMember(int value) {
    for (const auto& m : EnumInfo<E>::members)
        if (static_cast<int>(m.value) == value) return true;
    return false;
}

// The member's name; a value that is no member gives its number as text.
template <typename E>
std::string EnumName(E value) {
    for (const auto& m : EnumInfo<E>::members)
        if (m.value == value) return std::string(m.name);
    // Reached when the value was cast from an unlisted number: AdType 2 gives the text 2, which
    // TryParseEnum will not read back.
    return std::to_string(static_cast<int>(value));
}

// By member name ignoring letter case, or by the decimal value of a member. Leaves `out` alone
// and returns false for anything else.
template <typename E>
bool TryParseEnum(std::string_view text, E& out) {
    // Names are tried before numbers; for BusType, both medium and MEDIUM set Medium.
    for (const auto& m : EnumInfo<E>::members) {
        if (detail::EqualsIgnoreCase(m.name, text)) {
            out = m.value;
            return true;
        }
    }
    // Membership is checked before the cast, so out never receives a number without a name: for
    // BusType, 6 or +6 sets Medium, while 5 leaves out unchanged.
    int number = 0;
    if (detail::ParseDecimalInt(text, number) && IsEnumMember<E>(number)) {
        out = static_cast<E>(number);
        return true;
    }
    return false;
}

}  // namespace kerbside

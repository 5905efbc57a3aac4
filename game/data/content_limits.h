#pragma once
// The bounds of every number the game reads from outside: the tables, the level files, the save
// and the command line. Each is far beyond what the game ships or a player reaches, and small
// enough that the sums and products the game makes of it cannot overflow an int (the largest,
// MAX_BALANCE, leaves room for adding one more reward of MAX_REWARD). docs/content.md lists them
// per file; the readers log a value outside its bounds and use the default.
#include <cstddef>
#include <cstdint>

namespace kerbside::limits {

// Levels: numbers beyond the last authored level are endless levels.
inline constexpr int MAX_LEVEL = 100000;
inline constexpr int MAX_SUB_LEVELS = 3;

// Reference tables.
inline constexpr size_t MAX_TABLE_ROWS = 10000;
inline constexpr size_t MAX_TABLE_COLUMNS = 64;
inline constexpr int MAX_BUILDING_ID = 10000;
inline constexpr int MAX_BUILD_COST = 1000000;  // hammers to raise one building
inline constexpr int MAX_REWARD = 1000000;      // coins, hammers or props of one reward
inline constexpr int MAX_PIGGY_STEPS = 1000;
inline constexpr int MAX_PRICE = 1000000;  // coins one prop costs
// Texts: one cell of a table, one shown text. A few lines of any language fit many times over.
inline constexpr int MAX_TEXT_BYTES = 4096;

// Level files.
inline constexpr int MAX_LOT_BUSES = 200;      // on the lot, on the conveyor and in garages
inline constexpr size_t MAX_GARAGES = 4;       // the car park has four places for garages
inline constexpr size_t MAX_BARRIERS = 64;     // barriers of one lot
inline constexpr float MAX_LOT_COORD = 100.f;  // |x|, |y|, |z| of a bus or barrier on the lot
inline constexpr int MAX_GUIDE = 63;           // tutorial target index
inline constexpr int MAX_ROUND = 1000;         // clearing wave
inline constexpr size_t MAX_COLOR_STAGES = 100;
inline constexpr int MAX_STAGE_WEIGHT = 1000;  // passengers of one colour in one stage
inline constexpr int MAX_BLOCK_NUM = 10000;

// The save.
inline constexpr int MAX_BALANCE = 1000000000;      // coins, hammers
inline constexpr int MAX_PROP_STOCK = 1000000;      // uses of one prop
inline constexpr int MAX_STREAK = 1000000;          // wins in a row
inline constexpr int MAX_COUNT = 1000000000;        // days, minutes, adverts seen, ...
inline constexpr int64_t MAX_STAMP = 253402300799;  // Unix seconds at the end of the year 9999
inline constexpr int MAX_STORED_LIST = 100000;      // elements of one stored list
inline constexpr int MAX_STORED_TEXT = 1 << 20;     // bytes of one stored text

}  // namespace kerbside::limits

namespace kerbside {

// a + b kept within [lo, hi], worked out wide so it cannot overflow.
inline int ClampedAdd(int a, int b, int lo, int hi) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum < lo ? lo : (sum > hi ? hi : static_cast<int>(sum));
}

}  // namespace kerbside

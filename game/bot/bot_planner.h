#pragma once
// The bot's choice of the next bus to tap, from what a player sees: the buses whose way out is
// free, the waiting queue, the buses in the spots and the free spots. A tap is played forward
// (the bus parks, the queue boards from its head, full buses leave and free their spot). Each
// possible first tap is then played out to the end with a quick one-tap rule, and the tap whose
// line empties the queue (or gets furthest) wins; the two-tap greedy pick breaks ties.
#include <optional>
#include <vector>

#include "game/base/game_enums.h"

namespace kerbside {

struct BotBus {
    int id = 0;
    ColorEnum color = ColorEnum::Color_0;
    int seats = 4;
    bool colorKnown = true;     // a hidden bus shows its colour only once its way is free
    std::vector<int> blockers;  // ids of the lot buses in its way; empty: it can leave now
    bool urgent = false;        // it carries a lit bomb: it must go before the bomb goes off
    bool bomb = false;          // it carries a bomb, lit the moment its way clears
};

struct BotParked {
    ColorEnum color = ColorEnum::Color_0;
    int freeSeats = 0;
    bool started = false;  // somebody sits in it already (boarding fills it first)
};

struct BotBoard {
    std::vector<BotBus> lot;
    std::vector<ColorEnum> queue;  // head first
    std::vector<BotParked> parked;
    int freeSpots = 0;
};

class BotPlanner {
public:
    // How far down the queue the bot reads (a player sees the drawn part of it).
    static constexpr int QUEUE_SIGHT = 25;

    static constexpr int MAX_ROLLOUT = 400;
    static constexpr double WIN_VALUE = 10000.0;

    // The id of the bus to tap, or nothing when no bus can go (no free way or no free spot).
    static std::optional<int> Choose(const BotBoard& board);
    // The best two-tap line without playing to the end.
    static std::optional<int> Greedy(const BotBoard& board);
    // The value of playing on from `board` with the one-tap rule: WIN_VALUE and more when the
    // queue empties, else the passengers seated on the way.
    static double Rollout(BotBoard board);

    // One move played forward: the board after tapping `busId` (it must be free).
    struct Outcome {
        BotBoard board;
        int boarded = 0;  // passengers seated
        int left = 0;     // buses that filled up and left
    };
    static Outcome Play(const BotBoard& board, int busId);

    static double Score(const Outcome& outcome);
};

}  // namespace kerbside

#pragma once
// The coins of a won level, from the win until the player claims them on the win panel.
//
// The stored level advances the moment the last sub-level is won, but the coins are paid only at
// the claim, a screen later. A game killed on the win panel would lose them: the next start is
// already on the next level. So the win also stores the coins as a pending claim; the claim pays
// them and removes it, and a start that still finds it pays it then. A pending claim never lives
// beside another: a second win before the first was claimed pays the first.
//
// The win's writes (the claim, the hammers, the level) and the claim's two (the coins and the
// removal) are each one batch of the save: a process killed in the middle stores all or none.
namespace kerbside {

class LevelClaim {
public:
    // The most a level can pay; a stored claim beyond it (or below 1) is damaged: logged, dropped.
    static constexpr int MAX_COINS = 100000;

    // The level was won and pays `coins` at its claim (nothing stored for 0).
    static void Store(int coins);
    // The claim on the win panel: pays `coins` (the doubled amount after an advert) and ends the
    // pending claim.
    static void Pay(int coins);
    // At start-up: a claim left by a game that ended on its win panel is paid now.
    static void PayLeftover();
    // The coins waiting for their claim (0 when none).
    static int Pending();
};

}  // namespace kerbside

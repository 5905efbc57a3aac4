/*
 * Keeps a won level's coins in the save until they are paid. Store writes the claim, Pay credits
 * the coins and deletes it, and PayLeftover pays whatever Pending still finds valid.
 */
#include "game/level/model/level_claim.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/data/local_save.h"
#include "game/sdk/halt_point.h"
#include "game/store/currency_mgr.h"

namespace kerbside {

int LevelClaim::Pending() {
    if (!LocalSave::HasKey(save_keys::PENDING_CLAIM)) return 0;
    const int coins = LocalSave::GetInt(save_keys::PENDING_CLAIM, 0);
    if (coins >= 1 && coins <= MAX_COINS) return coins;
    engine::Log::ErrorF("LevelClaim: stored {} {} is no claim, dropped", save_keys::PENDING_CLAIM,
                        coins);
    LocalSave::DeleteKey(save_keys::PENDING_CLAIM);
    return 0;
}

void LevelClaim::Store(int coins) {
    // Comes before the zero check and the write, so an older claim is paid even when this win
    // brings nothing, and is not overwritten.
    PayLeftover();
    if (coins <= 0) return;
    LocalSave::SetInt(save_keys::PENDING_CLAIM, std::min(coins, MAX_COINS));
}

void LevelClaim::Pay(int coins) {
    // One batch: a game killed in the middle has paid and ended the claim, or neither.
    engine::PrefBatch batch;
    // The cap is twice MAX_COINS, 200000, to leave room for a doubled claim.
    if (coins > 0) CurrencyMgr::Instance().AddCoin(std::min(coins, 2 * MAX_COINS));
    ReachHaltPoint("claim");
    LocalSave::DeleteKey(save_keys::PENDING_CLAIM);
}

void LevelClaim::PayLeftover() {
    const int coins = Pending();
    if (coins <= 0) return;
    engine::Log::InfoF("LevelClaim: {} coins of a win left unclaimed are paid", coins);
    Pay(coins);
}

}  // namespace kerbside

#pragma once
// Named points where a test may have the process die at once (SIGKILL, no clean-up), to check
// that what was stored before the point is whole and nothing after it half-done: the store's
// "pending" (a deferred payment recorded), "purchased" (a payment recorded, nothing granted),
// "granted" (the grant's batch committed, before the success event), "consume" (before the
// store's ledger consumes the transaction) and "won" (a won level's hammers written, its stored
// level not yet: the middle of the win's batch) and "claim" (a win's coins paid, its pending
// claim not yet ended). Unarmed (always, in normal play) a point costs one
// comparison.
#include <string>
#include <string_view>

namespace kerbside {

// The process kills itself the `count`-th time it reaches the point `name` (1 = the first time).
void ArmHaltPoint(const std::string& name, int count = 1);
void DisarmHaltPoint();
void ReachHaltPoint(std::string_view name);
// The names a test may arm.
bool IsHaltPointName(std::string_view name);

}  // namespace kerbside

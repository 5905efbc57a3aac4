/*
 * Holds one armed name and a countdown for the whole process; arming again replaces the previous
 * point.
 */
#include "game/sdk/halt_point.h"

#include <csignal>

#include "engine/core/log.h"

namespace kerbside {
namespace {

struct Armed {
    std::string name;
    int remaining = 0;
};

Armed& State() {
    static Armed armed;
    return armed;
}

}  // namespace

void ArmHaltPoint(const std::string& name, int count) {
    State() = {name, count < 1 ? 1 : count};
}

void DisarmHaltPoint() {
    State() = {};
}

bool IsHaltPointName(std::string_view name) {
    return name == "pending" || name == "purchased" || name == "granted" || name == "consume" ||
           name == "won" || name == "claim";
}

void ReachHaltPoint(std::string_view name) {
    Armed& armed = State();
    // Other names leave the countdown alone. Armed with 2, the first matching call lowers it to 1
    // and returns; the second reaches 0 and goes on to the kill.
    if (armed.remaining <= 0 || armed.name != name || --armed.remaining > 0) return;
    engine::Log::WarningF("Halt: killed at {}", name);
    std::raise(SIGKILL);
}

}  // namespace kerbside

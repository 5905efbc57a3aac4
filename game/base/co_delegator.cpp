/*
 * Static entry points that forward to the RoutineHost of the one CoDelegator. Starting goes
 * through Instance() unconditionally; stopping, querying and ticking ask HasInstance() first, so
 * without a delegator they do nothing and IsRunning answers false.
 */
#include "game/base/co_delegator.h"

namespace kerbside {

engine::RoutineHandle CoDelegator::StartCoroutine(engine::Routine routine, std::string name) {
    return Instance()->host.Start(std::move(routine), std::move(name));
}

void CoDelegator::StopCoroutine(engine::RoutineHandle handle) {
    if (HasInstance()) Instance()->host.Stop(handle);
}

void CoDelegator::StopCoroutine(std::string_view name) {
    if (HasInstance()) Instance()->host.Stop(name);
}

bool CoDelegator::IsRunning(engine::RoutineHandle handle) {
    return HasInstance() && Instance()->host.IsRunning(handle);
}

void CoDelegator::TickAll(const engine::FrameClock& clock) {
    if (HasInstance()) Instance()->host.Tick(clock);
}

}  // namespace kerbside

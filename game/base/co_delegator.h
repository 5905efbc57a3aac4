#pragma once
// The one persistent scene component that runs routines for plain objects: delayed calls, the
// scene's animations in steps, anything that waits for later frames. Its routines advance once
// per frame in Tick, after the clock moved.
#include <string>
#include <string_view>

#include "engine/core/frame_clock.h"
#include "engine/core/routine.h"
#include "game/base/singleton.h"

namespace kerbside {

class CoDelegator : public SingletonComponent<CoDelegator> {
public:
    // Runs the routine on the delegator (at once up to its first wait); the handle stops it.
    static engine::RoutineHandle StartCoroutine(engine::Routine routine, std::string name = {});
    static void StopCoroutine(engine::RoutineHandle handle);
    // Stops every routine started under this name.
    static void StopCoroutine(std::string_view name);
    static bool IsRunning(engine::RoutineHandle handle);
    // Advances the routines of the live delegator, if there is one.
    static void TickAll(const engine::FrameClock& clock);

    engine::RoutineHost& Host() { return host; }

private:
    engine::RoutineHost host;
};

}  // namespace kerbside

/*
 * Turns real time into game frames. RunFrame gathers input, picks the time step for the chosen
 * mode, hands it to Step (clock first, then the frame function), presents, and sleeps off what is
 * left of the frame's budget. Real-time and kept-to-real-time modes share lastFrameStart as the
 * mark from which elapsed time is measured; a negative value means there is no earlier frame to
 * measure from.
 */
#include "engine/platform/frame_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/anim/anim_system.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/tap_dispatcher.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

namespace engine {

FrameDriver::FrameDriver(FrameLoopSettings s, FrameHooks h, FrameClock& c)
    : settings(s), hooks(std::move(h)), clock(c) {
    FrameLoopSettings defaults;
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced too.
    if (!(settings.fixedDt > 0.f) || !std::isfinite(settings.fixedDt)) {
        Log::ErrorF("Frame: fixed frame time {} is not a positive number; using {}",
                    settings.fixedDt, defaults.fixedDt);
        settings.fixedDt = defaults.fixedDt;
    }
    if (!(settings.maxDt > 0.f) || !std::isfinite(settings.maxDt)) {
        Log::ErrorF("Frame: frame cap {} is not a positive number; using {}", settings.maxDt,
                    defaults.maxDt);
        settings.maxDt = defaults.maxDt;
    }
    if (!(settings.targetFps >= 0.f) || !std::isfinite(settings.targetFps))
        settings.targetFps = 0.f;
}

double FrameDriver::Now() const {
    if (hooks.now) return hooks.now();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FrameDriver::Step(float dt) {
    clock.Advance(dt);
    if (onFrame) onFrame(clock);
    framesRun++;
}

int FrameDriver::StepsOwed() {
    const double start = Now();
    const double step = settings.fixedDt;
    // The first frame plays one step at once.
    const double elapsed = lastFrameStart < 0.0 ? step : start - lastFrameStart;
    lastFrameStart = start;
    // Time beyond maxDt is dropped, not saved for later, so a stall is never caught up.
    owed += std::clamp(elapsed, 0.0, static_cast<double>(settings.maxDt));
    // With a 16.67 ms step, 15 ms owed is 1.67 ms short, under the 2.08 ms tolerance, so one step
    // runs and nothing is left over. 14 ms is 2.67 ms short, so no step runs and the 14 ms carries
    // over.
    const double whole = std::round(owed / step);
    if (std::abs(owed - whole * step) < step / 8.0) owed = whole * step;
    // The small epsilon keeps a quotient that lands just under a whole number from losing a step.
    const int steps = static_cast<int>(std::floor(owed / step + 1e-9));
    owed = std::max(0.0, owed - steps * step);
    return steps;
}

bool FrameDriver::RunFrame() {
    if (Done()) return false;
    if (!inputWaiting) Input::Get().BeginFrame();
    inputWaiting = false;
    if (hooks.pumpEvents && !hooks.pumpEvents()) {
        stopRequested = true;
        return false;
    }
    double start = 0.0;
    if (settings.fixedStep && settings.keepRealTime) {
        start = Now();
        const int steps = StepsOwed();
        inputWaiting = steps == 0;
        for (int i = 0; i < steps && !Done(); ++i) {
            // The pumped input belongs to the first of them.
            if (i > 0) Input::Get().BeginFrame();
            Step(settings.fixedDt);
        }
    } else if (settings.fixedStep) {
        Step(settings.fixedDt);
    } else {
        start = Now();
        // The first frame advances by zero, as does one after an unpaced start frame.
        double elapsed = lastFrameStart < 0.0 ? 0.0 : start - lastFrameStart;
        lastFrameStart = start;
        Step(static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(settings.maxDt))));
    }
    if (hooks.present) hooks.present();
    if (framesPresented++ < settings.unpacedStartFrames) {
        // The next frame plays its step at once and its elapsed time starts with it.
        lastFrameStart = -1.0;
        return !Done();
    }
    const bool paced = !settings.fixedStep || settings.keepRealTime;
    if (paced && settings.targetFps > 0.f) {
        double budget = 1.0 / settings.targetFps;
        // Time spent in present counts, so a present that blocks for the display shortens or
        // removes the sleep.
        double spent = Now() - start;
        if (spent < budget) {
            if (hooks.sleep)
                hooks.sleep(budget - spent);
            else
                std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
        }
    }
    return !Done();
}

int64_t FrameDriver::Run() {
    int64_t before = framesRun;
    while (RunFrame()) {
    }
    return framesRun - before;
}

void UpdateEngineSystems(const FrameClock& clock) {
    TapDispatcher::Get().Update(Input::Get());
    TweenManager::Get().Update(clock);
    UpdateAnimation(clock);
    RigidbodyWorld::Get().Update(clock);
}

}  // namespace engine

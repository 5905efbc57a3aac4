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

bool FrameDriver::RunFrame() {
    if (stopRequested || (settings.maxFrames >= 0 && framesRun >= settings.maxFrames)) return false;
    Input::Get().BeginFrame();
    if (hooks.pumpEvents && !hooks.pumpEvents()) {
        stopRequested = true;
        return false;
    }
    float dt;
    double start = 0.0;
    if (settings.fixedStep) {
        dt = settings.fixedDt;
    } else {
        start = Now();
        double elapsed = lastFrameStart < 0.0 ? 0.0 : start - lastFrameStart;
        lastFrameStart = start;
        dt = static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(settings.maxDt)));
    }
    clock.Advance(dt);
    if (onFrame) onFrame(clock);
    if (hooks.present) hooks.present();
    framesRun++;
    if (!settings.fixedStep && settings.targetFps > 0.f) {
        double budget = 1.0 / settings.targetFps;
        double spent = Now() - start;
        if (spent < budget) {
            if (hooks.sleep)
                hooks.sleep(budget - spent);
            else
                std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
        }
    }
    return !stopRequested && !(settings.maxFrames >= 0 && framesRun >= settings.maxFrames);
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

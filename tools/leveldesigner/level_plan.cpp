#include "tools/leveldesigner/level_plan.h"

#include <algorithm>
#include <cmath>

#include "game/level/model/room_mgr.h"

namespace kerbside::designer {

double LevelPlan::SubTarget() const {
    return std::pow(target, 1.0 / std::max(1, subs));
}

namespace {

int SubLevels(int level, int lastLevel) {
    if (level >= RoomMgr::RANDOM_START_LV && level < lastLevel) return 3;  // the endless pool
    if (level <= 5 || level == 12 || level == 14 || level == 15 || level == 31) return 1;
    if (level % 10 == 0) return 3;
    if (level % 5 == 0 || level % 3 == 0) return 2;
    return 1;
}

}  // namespace

LevelPlan PlanLevel(int level, int lastLevel) {
    LevelPlan plan;
    plan.level = level;
    plan.subs = SubLevels(level, lastLevel);
    plan.hard = level >= 10 && level % 5 == 0;
    plan.breather = level > 10 && level % 5 == 1;
    // 0 at level 2, 1 at level 100.
    const double ramp = std::clamp((level - 2) / 98.0, 0.0, 1.0);
    double wave = plan.hard ? 1.0 : plan.breather ? -0.8 : 0.0;
    if (level < 10) wave = 0.0;
    // The game's own bot taps at its own pace while buses still drive and board, and loses more
    // often than the designer's careful player: the targets leave room for that.
    plan.target = plan.hard ? 0.7 : plan.breather ? 0.92 : 0.92 - 0.12 * ramp;
    if (level <= 5) plan.target = 0.97;

    for (int s = 1; s <= plan.subs; ++s) {
        GenParams p;
        p.level = level;
        p.sub = s;
        // Later sub-levels of a level climb a little.
        const double d = std::clamp(ramp + 0.12 * wave + 0.04 * (s - 1), 0.0, 1.1);
        const int buses = static_cast<int>(std::round(8 + 24 * d + 3 * wave));
        const double largeShare = 0.1 + 0.25 * d, mediumShare = 0.3 + 0.1 * d;
        p.large = static_cast<int>(std::round(buses * largeShare));
        p.medium = static_cast<int>(std::round(buses * mediumShare));
        p.small = std::max(2, buses - p.large - p.medium);
        p.colours = std::clamp(static_cast<int>(std::round(3 + 6 * d + wave)), 2, 10);
        p.packing = static_cast<float>(0.4 + 0.5 * d);
        if (level >= 8) p.hiddenShare = static_cast<float>(std::min(0.5, 0.15 + 0.35 * d));
        if (level >= 20 && (level + s) % 4 == 0) p.diagonal = true;
        // Garages: introduced at level 6, then now and then.
        if ((level == 6 && s == 1) || (level > 6 && (level * 3 + s) % 11 == 0)) {
            p.garages = level >= 40 && s == 2 ? 2 : 1;
            p.garageBuses = std::clamp(2 + level / 20, 2, 5);
        }
        // The belt: first at 9, then about every fourteenth level.
        if ((level == 9 && s == 1) || (level > 9 && level % 14 == 10 && s == plan.subs))
            p.conveyorBuses = std::clamp(3 + level / 20, 3, 7);
        // The belt runs where the bottom garages stand: a belt sub-level has none.
        if (p.conveyorBuses > 0) p.garages = 0;
        // Barriers: the tutorial at 14:1, then on some sub-levels.
        if (level == 14 && s == 1) {
            p.barriers = 1;
            p.barrierGuide = true;
        } else if (level > 14 && (level + 2 * s) % 5 == 0) {
            p.barriers = std::clamp(1 + level / 30, 1, 4);
        }
        // Ambulances: the tutorial at 12:1, then an ambulance sub-level every eleventh level.
        if ((level == 12 && s == 1) || (level > 12 && level % 11 == 0 && s == 1))
            p.ambulances = level >= 50 ? 2 : 1;
        if (level == 31 && s == 1) p.guideBombs = 2;
        // The tutorial levels stay gentle.
        if (level == 12 || level == 14 || level == 15 || level == 31) {
            p.colours = std::min(p.colours, level == 31 ? 5 : 4);
            p.hiddenShare = 0.f;
        }
        plan.sub.push_back(p);
    }
    return plan;
}

bool Ease(GenParams& p) {
    if (p.colours > 3) {
        --p.colours;
        return true;
    }
    if (p.large > 0) {
        --p.large;
        return true;
    }
    if (p.small + p.medium > 5) {
        if (p.medium > p.small)
            --p.medium;
        else
            --p.small;
        return true;
    }
    if (p.colours > 2) {
        --p.colours;
        return true;
    }
    return false;
}

}  // namespace kerbside::designer

namespace kerbside::designer {

bool Harden(GenParams& p) {
    const int buses = p.small + p.medium + p.large;
    if (p.colours < 11 && p.colours * 3 < buses) {
        ++p.colours;
        return true;
    }
    if (buses >= 38) return false;
    if (p.large <= p.medium / 2)
        ++p.large;
    else
        ++p.medium;
    return true;
}

}  // namespace kerbside::designer

#include "game/bot/level_bot.h"

#include "game/bot/bot_windows.h"

#include "game/flow/level_entry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/tap_dispatcher.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/base/tool_mgr.h"
#include "game/level/model/bomb_info.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/level/scene/scene_layers.h"
#include "game/store/currency_mgr.h"
#include "game/ui/game_over_window.h"

namespace kerbside {

namespace {

constexpr float RAY_SIDE = 0.45f;
constexpr float RAY_UP = 0.45f;
constexpr float RAY_LENGTH = 25.f;
// Ids the planner sees for the solid things a bus can be stuck behind.
constexpr int BARRIER_ID = -1;
constexpr int GARAGE_ID = -2;

// The ids of what stands in a bus's way, as its own exit check sees them: each of its three rays
// is blocked by the first thing it meets when that is a bus, a barrier or a garage, and free when
// it is anything else (a road, scenery). Solid things behind the first are listed too, so the
// planner knows what the next bus in line will meet once the first has gone.
std::vector<int> Blockers(const RoomView& room, const BusView& bus) {
    std::vector<int> out;
    const engine::Transform& t = *bus.Trans;
    const glm::vec3 dir = -t.Right();
    std::vector<engine::RaycastHit> hits;
    for (float side : {RAY_SIDE, -RAY_SIDE, 0.f}) {
        glm::vec3 origin = t.Position() + side * t.Forward() + RAY_UP * t.Up();
        engine::Physics::RaycastAll(origin, dir, hits, RAY_LENGTH);
        for (const engine::RaycastHit& hit : hits) {
            const engine::Transform* node = hit.transform;
            int id = 0;
            if (auto it = room.busTRDic.find(node);
                it != room.busTRDic.end() && it->second->BusInfo) {
                id = it->second->BusInfo->ID;
            } else if (room.barrierViewDic.Contains(node)) {
                id = BARRIER_ID;
            } else if (room.chekuTRDic.Contains(node)) {
                id = GARAGE_ID;
            } else {
                break;  // the way ends here
            }
            if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
        }
    }
    return out;
}

bool BarrierOnly(const BotBus& bus) {
    return !bus.blockers.empty() && std::all_of(bus.blockers.begin(), bus.blockers.end(),
                                                [](int id) { return id == BARRIER_ID; });
}

// Seats of each colour equal its passengers, so a player who counts can tell which colours the
// hidden buses must be: the seats the queue still needs beyond the buses in sight. Each hidden
// bus is given the colour that lacks the most seats (a guess; it stays marked unknown).
void GuessHiddenColours(BotBoard& board) {
    std::map<ColorEnum, int> lacking;
    for (ColorEnum c : board.queue) lacking[c]++;
    for (const BotParked& p : board.parked) lacking[p.color] -= p.freeSeats;
    for (const BotBus& b : board.lot)
        if (b.colorKnown) lacking[b.color] -= b.seats;
    for (BotBus& b : board.lot) {
        if (b.colorKnown) continue;
        auto most =
            std::max_element(lacking.begin(), lacking.end(),
                             [](const auto& x, const auto& y) { return x.second < y.second; });
        if (most == lacking.end() || most->second <= 0) continue;
        b.color = most->first;
        most->second -= b.seats;
    }
}

// The bus views' lines for a trip that found no road where the lot's roads must be.
bool IsNoRoadLine(engine::LogLevel level, std::string_view text) {
    return level == engine::LogLevel::Error && text.rfind("BusView: bus ", 0) == 0 &&
           text.find(" no road ") != std::string_view::npos;
}

bool Waiting(const BusView& view) {
    return view.BusInfo && view.BusInfo->Status == BusStatus::Wait && view.ItemGO &&
           view.ItemGO->ActiveInHierarchy();
}

}  // namespace

LevelBot::LevelBot(LevelBotSettings s) : settings(std::move(s)), level(settings.firstLevel) {
    if (!settings.print)
        settings.print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    if (settings.tries < 1) settings.tries = 1;
    if (settings.lastLevel < settings.firstLevel) settings.lastLevel = settings.firstLevel;
    logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (IsNoRoadLine(level, text)) current.noRoad++;
    });
    Send::RegisterMsg(SendType::EnterRoomView,
                      BroadcastCallBack(this, 0, [this](const MsgArgs&) { roomsEntered++; }));
}

LevelBot::~LevelBot() {
    engine::Log::RemoveSink(logSink);
    Send::UnregisterMsg(SendType::EnterRoomView, BroadcastCallBack(this, 0, {}));
}

void LevelBot::Print(const std::string& line) const {
    settings.print(line);
    std::fflush(stdout);
}

std::optional<glm::vec2> LevelBot::TapPoint(const BusView& bus) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !bus.ItemGO) return std::nullopt;
    const engine::BoxCollider* collider = bus.ItemGO->GetComponent<engine::BoxCollider>();
    if (!collider) return std::nullopt;
    glm::vec3 corners[8];
    collider->WorldCorners(corners);
    glm::vec3 centre = collider->WorldCenter();
    float top = corners[0].y;
    for (const glm::vec3& c : corners) top = std::max(top, c.y);
    // The roof's middle first, then points towards the roof's corners: the first that the
    // camera ray picks as this bus wins (a taller bus in front may hide part of it).
    std::vector<glm::vec3> tries{{centre.x, top, centre.z}};
    for (const glm::vec3& c : corners)
        if (c.y >= top - 1e-3f)
            tries.push_back(glm::mix(glm::vec3(centre.x, top, centre.z), c, 0.6f));
    for (const glm::vec3& world : tries) {
        glm::vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.f) continue;
        glm::vec2 point(screen.x, screen.y);
        // Something of the interface over the bus (a window, the loading screen) takes the tap.
        const engine::TapDispatcher& taps = engine::TapDispatcher::Get();
        if (taps.isOverInterface && taps.isOverInterface(point)) continue;
        if (taps.Pick(point) == collider) return point;
    }
    return std::nullopt;
}

BotBoard LevelBot::ReadBoard(const RoomView& room, std::unordered_map<int, glm::vec2>* tapPoints) {
    BotBoard board;
    const RoomInfo* info = room.RoomInfo;
    if (!info) return board;
    for (const auto& [busInfo, view] : room.busViewDic) {
        if (!view || !Waiting(*view)) continue;
        BotBus bus;
        bus.id = busInfo->ID;
        bus.seats = static_cast<int>(busInfo->Type);
        bus.colorKnown = !view->IsHide;
        bus.color = bus.colorKnown ? busInfo->Color : ColorEnum::Color_0;
        bus.blockers = Blockers(room, *view);
        bus.urgent = busInfo->BombInfo && busInfo->BombInfo->State == BombStage::Ignition;
        bus.bomb = busInfo->BombInfo && busInfo->BombInfo->State == BombStage::Wait;
        if (tapPoints) {
            if (auto p = TapPoint(*view))
                (*tapPoints)[bus.id] = *p;
            else
                bus.blockers.push_back(0);  // nothing of it can be tapped now
        }
        board.lot.push_back(std::move(bus));
    }
    for (const PeopleInfo* p : info->PeopleList) board.queue.push_back(p->Color);
    GuessHiddenColours(board);
    for (const auto& park : info->ParkList) {
        if (park->Type != ParkType::Normal) continue;
        if (park->CheckCanUse()) {
            board.freeSpots++;
            continue;
        }
        const BusInfo* bus = park->BusInfo;
        if (!bus || bus->CheckIsFull()) continue;
        if (bus->Status == BusStatus::Move || bus->Status == BusStatus::Parking)
            board.parked.push_back({bus->Color, bus->FreeSeats(), bus->seatNum > 0});
    }
    return board;
}

bool LevelBot::PrepareLevel() {
    // Every try draws from a generator seeded by the run's seed, the level and the try, set just
    // before the game builds the lot, however it is reached (the developer entry, Play, "try
    // again"); so a level's tries play the same alone or inside a range.
    if (runSeed == 0) runSeed = ToolMgr::Instance().SeedValue();
    const uint64_t nextTry = static_cast<uint64_t>(tryIndex);
    SeedLevelDraws(runSeed * 1000003u + static_cast<uint64_t>(level) + nextTry * 0x9E3779B1u);
    if (tryIndex > 0 || settings.layouts.empty() || level <= RoomMgr::Instance().MaxLv) return true;
    if (PinEndlessLayouts(level, settings.layouts)) return true;
    Print(fmt::format("bot: level {} cannot play the layouts asked for; the run stops", level));
    setupFailed = done = true;
    phase = Phase::Finished;
    return false;
}

void LevelBot::StartTry() {
    if (!PrepareLevel()) return;
    EnterLevel(level, 1);
    BeginTry();
}

void LevelBot::BeginTry() {
    tryIndex++;
    sinceTap = idle = tryTime = 0.f;
    lastProgress = {};
    bounced.clear();
    pendingBus = -1;
    phase = Phase::Playing;
}

void LevelBot::EndTry(bool won, const char* why) {
    current.level = level;
    current.tries = tryIndex;
    if (!won && why) {
        const RoomInfo* room = RoomMgr::Instance().GetCurRoom();
        Print(fmt::format("bot: level {} try {} lost at sub-level {} ({})", level, tryIndex,
                          room ? room->SubLv : 0, why));
    }
    const bool failPanels = !won && GameOverWindow::Instance().IsOpen();
    roomsAtEnd = roomsEntered;
    claimed = false;
    sinceTap = 0.f;
    if (!won && tryIndex < settings.tries) {
        leave = failPanels ? Leave::TryAgain : Leave::Direct;
        phase = failPanels ? Phase::Leaving : Phase::Start;
        return;
    }
    leave = won ? Leave::Claim : failPanels ? Leave::GiveUp : Leave::Direct;
    current.won = won;
    results.push_back(current);
    Print(fmt::format(
        "level {}: {}, tries {}, taps {}, {:.1f} s{}", level, won ? "win" : "lose", current.tries,
        current.taps, current.seconds,
        current.noRoad > 0 ? fmt::format(", {} buses met no road", current.noRoad) : ""));
    current = {};
    tryIndex = 0;
    level++;
    if (level > settings.lastLevel) {
        int won = static_cast<int>(
            std::count_if(results.begin(), results.end(), [](auto& r) { return r.won; }));
        int taps = 0, noRoad = 0;
        double seconds = 0.0;
        for (const LevelBotResult& r : results) {
            taps += r.taps;
            seconds += r.seconds;
            noRoad += r.noRoad;
        }
        Print(fmt::format(
            "bot: {} of {} levels won, {} taps, {:.1f} s of play{}", won, results.size(), taps,
            seconds,
            noRoad > 0 ? fmt::format("; {} buses met no road, a fault of the lot", noRoad) : ""));
        // The last win's coins are still claimed, so the save is what a player leaves.
        done = leave != Leave::Claim;
        phase = done ? Phase::Finished : Phase::Leaving;
        return;
    }
    phase = leave == Leave::Direct ? Phase::Start : Phase::Leaving;
}

void LevelBot::LeaveTry(float dt) {
    sinceTap += dt;
    if (sinceTap < TAP_INTERVAL) return;
    // A window over the result or the home screen (the rating request after a claim, the offer
    // to remove adverts) is answered first, as a player would.
    if (BotWindows::PassPlayWindows()) {
        sinceTap = 0.f;
        return;
    }
    const GameState state = GameStateMgr::Instance().curState;
    // The game has built the next lot (straight on after a claim, or "try again").
    if (roomsEntered != roomsAtEnd && state == GameState::Battle) {
        BeginTry();
        return;
    }
    switch (leave) {
        case Leave::Claim:
            if (!claimed) {
                if (!BotWindows::TapClaim()) return;
                claimed = true;
                sinceTap = 0.f;
                if (level > settings.lastLevel) {
                    done = true;
                    phase = Phase::Finished;
                    return;
                }
                // The first levels go straight on: the next level is built by the game itself.
                if (!NewWinView::GoesHome(level - 1, CurrencyMgr::Instance().Hammer()))
                    PrepareLevel();
                return;
            }
            if (state != GameState::Main) return;
            if (StepBuilding()) {
                sinceTap = 0.f;
                return;
            }
            if (BotWindows::HomeShown() && PrepareLevel() && BotWindows::TapPlay()) sinceTap = 0.f;
            return;
        case Leave::TryAgain:
            if (BotWindows::OnLastFailPanel()) PrepareLevel();
            if (BotWindows::StepFailPanels(true)) sinceTap = 0.f;
            return;
        case Leave::GiveUp:
            if (state == GameState::Main) {
                phase = Phase::Start;
                return;
            }
            if (BotWindows::StepFailPanels(false)) sinceTap = 0.f;
            return;
        case Leave::Direct:
            phase = Phase::Start;
            return;
    }
}

bool LevelBot::StepBuilding() {
    const char* BUILD = "Root/build";
    engine::Input& input = engine::Input::Get();
    if (buildHold) {
        // Held until the button goes (every waiting hammer is in the air), then let go.
        if (BotWindows::ButtonPoint("MenuWindow", BUILD) && input.IsPressed()) return true;
        input.Release(*buildHold);
        buildHold.reset();
        return true;
    }
    if (std::optional<glm::vec2> at = BotWindows::ButtonPoint("MenuWindow", BUILD)) {
        buildHold = BotWindows::PointerPoint(*at);
        input.Press(*buildHold);
        return true;
    }
    // The "next" action: on to the next building, or (out of hammers) into the next level.
    if (BotWindows::ButtonPoint("MenuWindow", "Root/btnNextAction"))
        return PrepareLevel() && BotWindows::TapButton("MenuWindow", "Root/btnNextAction");
    return false;
}

int LevelBot::ExitCode() const {
    if (setupFailed) return 1;
    for (const LevelBotResult& r : results)
        if (!r.won || r.noRoad > 0) return 1;
    return done ? 0 : 1;
}

void LevelBot::Update(float dt) {
    switch (phase) {
        case Phase::Start:
            StartTry();
            return;
        case Phase::Playing:
            Play(dt);
            return;
        case Phase::Leaving:
            LeaveTry(dt);
            return;
        case Phase::Finished:
            return;
    }
}

void LevelBot::Play(float dt) {
    tryTime += dt;
    current.seconds += dt;
    sinceTap += dt;
    GameStateMgr& states = GameStateMgr::Instance();
    RoomInfo* info = RoomMgr::Instance().GetCurRoom();
    if (states.curState == GameState::GameOver && info &&
        info->LevelGameState == LevelGameState::Pass) {
        EndTry(true, nullptr);
        return;
    }
    // A level whose files cannot be played is refused and the game goes home: no try wins it.
    if (states.curState == GameState::Main) {
        tryIndex = std::max(tryIndex, settings.tries);
        EndTry(false, "refused: its files cannot be played");
        return;
    }
    if (info && info->LevelGameState == LevelGameState::Fail &&
        GameOverWindow::Instance().IsOpen()) {
        static const char* const WHY[] = {"the lot is full", "a bomb went off",
                                          "a patient was not fetched in time", "a crash"};
        int why = static_cast<int>(info->FailType);
        EndTry(false, why >= 0 && why < 4 ? WHY[why] : "lost");
        return;
    }
    if (idle > STUCK_TIME) {
        EndTry(false, "stuck");
        return;
    }
    if (tryTime > TRY_LIMIT) {
        EndTry(false, "too long");
        return;
    }
    RoomView* room = RoomViewMgr::Instance().currentRoomView;
    if (!room || !info || info->LevelGameState != LevelGameState::Playing) return;

    // Progress is anything a player would see change: a passenger boarding, a bus setting off
    // or leaving, a new sub-level. A try where nothing changes for STUCK_TIME is stuck.
    int statusSum = 0;
    for (const auto& [id, bus] : info->BusDic) statusSum += static_cast<int>(bus->Status) + 1;
    Progress now{info->SubLv, static_cast<int>(info->PeopleList.size()), statusSum};
    if (now != lastProgress) {
        lastProgress = now;
        idle = 0.f;
    } else {
        idle += dt;
    }

    // A tapped bus that is still waiting after a moment bounced off something.
    if (pendingBus >= 0) {
        pendingTime += dt;
        const BusInfo* bus = info->GetBus(pendingBus);
        if (!bus || bus->Status != BusStatus::Wait)
            pendingBus = -1;
        else if (pendingTime > BOUNCE_TIME) {
            // A bump into a barrier may go on at once; any other bounce means the bot misread
            // the way, and the bus is left alone for a while.
            if (!bumping) bounced[pendingBus] = tryTime;
            pendingBus = -1;
        }
    }
    if (sinceTap < TAP_INTERVAL) return;
    // A window between the bot and the lot (a new prop, the garage) is answered first.
    if (BotWindows::PassPlayWindows()) {
        sinceTap = 0.f;
        return;
    }
    // While the game holds the lot still (the level's intro banner, a prop at work) a tap would
    // do nothing; a player waits too.
    if (pendingBus >= 0 || RoomMgr::Instance().StopOperate()) return;
    // On odd tries the bot plays carefully and lets the lot settle first (no bus on its way to a
    // spot, nobody walking to a seat), so the plan reads the board as it will be; on even tries it
    // plays on while buses drive, as a quick player does. A player who keeps losing changes pace.
    if (tryIndex % 2 == 1) {
        for (const auto& [id, bus] : info->BusDic)
            if (bus->Status == BusStatus::Move) return;
        if (room->PeopleMoving > 0) return;
    }
    bumping = false;

    std::unordered_map<int, glm::vec2> points;
    BotBoard board = ReadBoard(*room, &points);
    for (BotBus& bus : board.lot)
        if (auto it = bounced.find(bus.id); it != bounced.end() && tryTime - it->second < 3.f)
            bus.blockers.push_back(0);
    std::optional<int> choice = BotPlanner::Choose(board);
    // A bus that only a barrier holds back bumps it for free (a bounce takes no spot) and wears
    // it down; do that whenever nothing urgent is waiting.
    bool urgent =
        std::any_of(board.lot.begin(), board.lot.end(), [](const BotBus& b) { return b.urgent; });
    if (!urgent) {
        for (const BotBus& bus : board.lot)
            if (BarrierOnly(bus) && points.count(bus.id) && !bounced.count(bus.id)) {
                choice = bus.id;
                bumping = true;
                break;
            }
    }
    if (std::getenv("KERBSIDE_BOT_TRACE")) {
        std::string line = fmt::format("bot: t={:.1f} spots {} queue {} parked {} |", tryTime,
                                       board.freeSpots, board.queue.size(), board.parked.size());
        for (const BotBus& b : board.lot) {
            line += fmt::format(" {}:c{}{}", b.id, static_cast<int>(b.color),
                                points.count(b.id) ? "" : "(no point)");
            for (int x : b.blockers) line += fmt::format(",{}", x);
        }
        Print(line);
    }
    if (idle > STUCK_TIME) {
        EndTry(false, "stuck");
        return;
    }
    if (!choice || !points.count(*choice)) return;
    if (!bumping && board.freeSpots <= 0) return;
    engine::Input::Get().Tap(points[*choice]);
    current.taps++;
    sinceTap = 0.f;
    pendingBus = *choice;
    pendingTime = 0.f;
}

}  // namespace kerbside

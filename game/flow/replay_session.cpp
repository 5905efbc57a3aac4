/*
 * Records a run of the game into a numbered text file, or drives a run from such a file and checks
 * that the game answers the same again. One session at a time is reached through the pointer
 * active, which lets the static calls and the analytics wrapper find it. BeginFrame must open each
 * frame, since notes and told events are stamped with the frame number it sets; in playback it
 * also applies the replay's events. AfterDriver closes a recorded frame by collecting its pointer
 * events and writing out the waiting text. The game's answers all end in Note, which writes them
 * down or compares them in order, and End settles the result.
 */
#include "game/flow/replay_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "engine/scene/transform.h"
#include "engine/store/pref_store.h"
#include "game/base/date_time.h"
#include "game/base/tool_mgr.h"
#include "game/flow/launch.h"
#include "game/flow/level_entry.h"
#include "game/level/scene/bus_view.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"
#include "game/sdk/ad_manager.h"
#include "game/sdk/sdk_bundle.h"
#include "game/store/my_iap_manager.h"
#include "game/ui/ui_root_two_d.h"

namespace kerbside {
namespace {

// Does not own the session: the constructor sets it and the destructor clears it. While it is
// null, Tell, TellAt and the analytics wrapper record nothing.
ReplaySession* active = nullptr;

// Tags that tell the session's message handlers apart (Unregister matches owner and tag).
enum HandlerTag { CLICK_BUS = 1, BOUGHT, FAILED, PENDING };

// "replay-000042.txt" → 42; 0 for any other name.
int64_t NumberOf(const std::filesystem::path& file) {
    // 0 doubles as "not a replay", so Replays also passes over a file numbered 000000.
    const std::string name = file.filename().string();
    constexpr std::string_view prefix = "replay-", suffix = ".txt";
    // The name must be exactly 7 + 6 + 4 = 17 characters. The length is tested first because a
    // shorter name would make the subtraction for the suffix wrap around and substr throw.
    if (name.size() != prefix.size() + 6 + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    int64_t n = 0;
    for (char c : name.substr(prefix.size(), 6)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The numbered replays of the folder, oldest first.
std::vector<std::filesystem::path> Replays(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && NumberOf(entry.path()) > 0) files.push_back(entry.path());
    // Directory order is unspecified, while Record takes the last entry as the highest number and
    // deletes from the front.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return NumberOf(a) < NumberOf(b); });
    return files;
}

// Notes the level starts, wins and losses and the adverts' answers as the analytics see them.
class NotingBackend : public AnalyticsBackend {
public:
    explicit NotingBackend(std::shared_ptr<AnalyticsBackend> inner) : inner(std::move(inner)) {}
    void Deliver(const AnalyticsEvent& event) override {
        // The session is looked up at each delivery, so the wrapper holds no pointer that could
        // outlive it.
        if (ReplaySession* session = ReplaySession::Active()) {
            if (event.kind == "start" || event.kind == "success" || event.kind == "fail")
                session->Note(ReplayEvent::Kind::Result, event.identifier);
            // The adverts' answers: shown, watched to the end, failed, not loaded.
            if (event.kind == "design" && event.name == AdManager::TOTAL_EVENT &&
                !event.values.empty())
                session->Note(ReplayEvent::Kind::Ad, SDKBundle::ValueText(event.values[0]));
        }
        // The event goes on unchanged whether or not it was noted; inner may be null.
        if (inner) inner->Deliver(event);
    }

private:
    std::shared_ptr<AnalyticsBackend> inner;
};

}  // namespace

ReplaySession::ReplaySession(bool isPlayback, ReplayHeader h)
    : playing(isPlayback), header(std::move(h)) {
    active = this;
    // The clock is pinned in recordings too, so the game sees only times that stand in the file:
    // the header's now and the later now lines.
    WallClock::SetFixed(header.now);
    WallClock::SetZoneOffset(header.zone);
    // Starting from the header's now means no now line is written until a whole second has passed.
    lastNow = header.now;
    startReal = std::chrono::steady_clock::now();
    Listen(true);
}

ReplaySession::~ReplaySession() {
    // The handlers capture this, so they must be unregistered before the session is gone.
    Listen(false);
    if (active == this) active = nullptr;
    WallClock::Reset();
}

ReplaySession* ReplaySession::Active() {
    return active;
}

std::shared_ptr<AnalyticsBackend> ReplaySession::NotingAnalytics(
    std::shared_ptr<AnalyticsBackend> inner) {
    return std::make_shared<NotingBackend>(std::move(inner));
}

std::unique_ptr<ReplaySession> ReplaySession::Record(const std::string& folderName,
                                                     ReplayHeader header) {
    const std::filesystem::path folder(folderName);
    std::error_code ec;
    // A failure here is not looked at, because opening the file below fails as well and is
    // reported there.
    std::filesystem::create_directories(folder, ec);
    std::vector<std::filesystem::path> old = Replays(folder);
    // One above the highest number, so 42 gives 43; the remainder keeps it within the six digits
    // that NumberOf accepts.
    const int64_t number = old.empty() ? 1 : NumberOf(old.back()) % 999999 + 1;
    const std::filesystem::path file = folder / fmt::format("replay-{:06}.txt", number);
    std::unique_ptr<ReplaySession> session(new ReplaySession(false, std::move(header)));
    session->path = file.string();
    session->out.open(file, std::ios::binary | std::ios::trunc);
    // Returning drops the session, and its destructor takes out the handlers, clears active and
    // resets the clock, so the run goes on unrecorded.
    if (!session->out) {
        engine::Log::ErrorF("Replay: cannot write {}; this run is not recorded", file.string());
        return nullptr;
    }
    session->WriteText(FormatReplayHeader(session->header));
    session->out.flush();
    // The newest KEEP stay, this one among them.
    old.erase(std::remove(old.begin(), old.end(), file), old.end());
    // The new file is no longer in the list, hence KEEP - 1. An entry leaves the list even if its
    // file could not be removed, so the loop always ends.
    while (old.size() > static_cast<size_t>(KEEP - 1)) {
        std::filesystem::remove(old.front(), ec);
        old.erase(old.begin());
    }
    engine::Log::Info("Replay: recording " + file.string());
    return session;
}

std::unique_ptr<ReplaySession> ReplaySession::Play(Replay replay) {
    std::unique_ptr<ReplaySession> session(new ReplaySession(true, replay.header));
    session->replay = std::move(replay);
    // expected points into the session's own events, so it is filled after the move and the vector
    // must not change from here on.
    for (const ReplayEvent& e : session->replay.events)
        if (e.IsNote()) session->expected.push_back(&e);
    // A replay without notes has nothing to compare: answers are then only logged, though the end
    // line is still checked.
    session->script = session->expected.empty();
    engine::Input::Get().SetDevicesEnabled(false);
    return session;
}

int64_t ReplaySession::FramesToPlay() const {
    if (replay.end) return replay.end->frames;
    // Without an end line, play runs through the last event's frame and about one second more.
    // With the last event at frame 119 and a step of 1/60, that is 120 + 60 = 180 frames.
    const int64_t last = replay.events.empty() ? 0 : replay.events.back().frame + 1;
    return last + static_cast<int64_t>(1.f / header.step + 0.5f);
}

void ReplaySession::Tell(ReplayEvent event) {
    if (active) TellAt(active->frame, std::move(event));
}

void ReplaySession::TellAt(int64_t frameNumber, ReplayEvent event) {
    // In playback the same events come from the replay itself, so what the game tells is dropped.
    if (!active || active->playing) return;
    event.frame = frameNumber;
    active->Write(event);
}

// One table serves both directions, so what is registered is exactly what gets unregistered. Owner
// and tag are enough to match, which is why an empty handler will do for removal.
void ReplaySession::Listen(bool on) {
    const struct {
        SendType type;
        int tag;
        std::function<void(const MsgArgs&)> handler;
    } handlers[] = {
        {SendType::ClickBus, CLICK_BUS, [this](const MsgArgs& a) { OnClickBus(a); }},
        {SendType::PurchaseSuccess, BOUGHT,
         [this](const MsgArgs& a) { OnPurchase(a, "bought", 0); }},
        {SendType::PurchaseFail, FAILED, [this](const MsgArgs& a) { OnPurchase(a, "failed", 1); }},
        {SendType::PurchasePending, PENDING,
         [this](const MsgArgs& a) { OnPurchase(a, "pending", 0); }},
    };
    for (const auto& h : handlers) {
        if (on)
            Send::RegisterMsg(h.type, BroadcastCallBack(this, h.tag, h.handler));
        else
            Send::UnregisterMsg(h.type, BroadcastCallBack(this, h.tag, [](const MsgArgs&) {}));
    }
}

void ReplaySession::OnClickBus(const MsgArgs& args) {
    RoomView* room = RoomViewMgr::Instance().currentRoomView;
    // Without a room, or when the transform belongs to no bus of it, no note is made.
    if (args.empty() || !room) return;
    const BusView* bus = room->GetBusView(MsgArg<engine::Transform*>(args, 0));
    if (bus) Note(ReplayEvent::Kind::Tap, std::to_string(bus->ID));
}

void ReplaySession::OnPurchase(const MsgArgs& args, const char* outcome, size_t idIndex) {
    // idIndex is the product id's place in the message: 0 for bought and pending, 1 for failed. A
    // message too short to hold it still gives a note, with an empty id.
    const std::string id = args.size() > idIndex ? MsgArg<std::string>(args, idIndex) : "";
    Note(ReplayEvent::Kind::Store, fmt::format("{} {}", outcome, id));
}

void ReplaySession::WriteText(const std::string& text) {
    if (full) return;
    // Counts the waiting text, the bytes already in the file and the new text. The limit stays 256
    // bytes below MAX_BYTES to leave room for the end line, which End adds without coming through
    // here. Once full is set all later text is dropped, so the recording breaks off at one point
    // instead of having gaps.
    if (pending.size() + static_cast<size_t>(out.tellp()) + text.size() >
            replay_limits::MAX_BYTES - 256 ||
        events >= replay_limits::MAX_EVENTS) {
        full = true;
        engine::Log::InfoF("Replay: {} is full; the recording stops at frame {}", path, frame);
        return;
    }
    // The text only waits here; AfterDriver or End puts it into the file.
    pending += text;
}

void ReplaySession::Write(const ReplayEvent& event) {
    // Counted before the test in WriteText, so the event that brings the count to MAX_EVENTS is
    // already turned away.
    events++;
    WriteText(FormatReplayEvent(event));
}

void ReplaySession::Note(ReplayEvent::Kind kind, std::string text) {
    if (!playing) {
        ReplayEvent e;
        e.frame = frame;
        e.kind = kind;
        e.text = std::move(text);
        Write(e);
        return;
    }
    // After the first difference the later answers are likely to differ too, so comparing stops.
    if (differs) return;
    ReplayEvent got;
    got.frame = frame;
    got.kind = kind;
    got.text = std::move(text);
    if (script) {
        engine::Log::InfoF("Replay: frame {}: {}", frame, NoteText(got));
        return;
    }
    if (nextNote >= expected.size()) {
        Differs(fmt::format("frame {}: the game answered \"{}\" after the recording's last note",
                            frame, NoteText(got)));
        return;
    }
    const ReplayEvent& want = *expected[nextNote];
    // Frame, kind and text must all match, and notes within one frame must come in the recorded
    // order: "tap 12" one frame late is already a difference.
    if (want.frame != frame || NoteText(want) != NoteText(got)) {
        Differs(
            fmt::format("frame {}: the game answered \"{}\" where the recording has \"{}\" at "
                        "frame {}",
                        frame, NoteText(got), NoteText(want), want.frame));
        return;
    }
    // Moves on only after a match; End reads from it whether recorded notes are left over.
    nextNote++;
}

void ReplaySession::Differs(const std::string& why) {
    if (differs) return;
    // Stays set to the end of the run, where End turns it into PLAYBACK_DIFFERS. Only the first
    // reason is logged.
    differs = true;
    engine::Log::Error("Replay: the run differs from its recording: " + why);
}

void ReplaySession::Apply(const ReplayEvent& e, Launch* launch) {
    using Kind = ReplayEvent::Kind;
    engine::Input& input = engine::Input::Get();
    switch (e.kind) {
        case Kind::Press:
            input.Press(e.position);
            break;
        case Kind::Move:
            input.Move(e.position);
            break;
        case Kind::Release:
            input.Release(e.position);
            break;
        case Kind::Now:
            WallClock::SetFixed(e.number);
            break;
        case Kind::Enter:
            EnterLevel(e.level, e.subLevel);
            break;
        case Kind::Layouts:
            PinEndlessLayouts(e.level, e.layouts);
            break;
        case Kind::Seed:
            ToolMgr::Instance().Seed(e.seed);
            break;
        case Kind::Buy:
            MyIAPManager::Instance().Purchase(e.text);
            break;
        case Kind::Focus:
            // launch may be null, and the focus change is then passed over.
            if (launch) launch->OnApplicationFocus(e.focused);
            break;
        case Kind::Resize:
            engine::Screen::SetSize(e.width, e.height);
            UIRootTwoD::Resize(e.width, e.height);
            break;
        default:
            break;  // notes are compared, not applied
    }
}

void ReplaySession::BeginFrame(int64_t frameNumber, Launch* launch) {
    frame = frameNumber;
    if (playing) {
        // Events are applied in file order, and those of earlier frames are caught up on, so a
        // skipped frame number loses none. The index moves on before Apply runs.
        while (nextEvent < replay.events.size() && replay.events[nextEvent].frame <= frame) {
            const ReplayEvent& e = replay.events[nextEvent++];
            if (!e.IsNote()) Apply(e, launch);
        }
        return;
    }
    // The clock moves on in whole seconds of real time, between frames only.
    const auto real = std::chrono::steady_clock::now() - startReal;
    // Elapsed steady time is added to the header's now, so changes to the system's clock have no
    // effect. The cast cuts off fractions: 2.9 seconds after 1798761600 gives 1798761602.
    const int64_t now = header.now + std::chrono::duration_cast<std::chrono::seconds>(real).count();
    // Most frames fall within the same second and write nothing.
    if (now != lastNow) {
        lastNow = now;
        WallClock::SetFixed(now);
        ReplayEvent e;
        e.frame = frame;
        e.kind = ReplayEvent::Kind::Now;
        e.number = now;
        Write(e);
    }
}

void ReplaySession::AfterDriver() {
    if (playing) return;
    // Read after the frame's input has come in, so the events carry the number BeginFrame set for
    // this frame.
    for (const engine::PointerEvent& p : engine::Input::Get().FrameEvents()) {
        ReplayEvent e;
        e.frame = frame;
        e.position = p.position;
        switch (p.kind) {
            case engine::PointerEvent::Kind::Press:
                e.kind = ReplayEvent::Kind::Press;
                break;
            case engine::PointerEvent::Kind::Move:
                e.kind = ReplayEvent::Kind::Move;
                break;
            case engine::PointerEvent::Kind::Release:
                e.kind = ReplayEvent::Kind::Release;
                break;
        }
        Write(e);
    }
    // One write a frame at most, so a run that dies leaves its replay up to here.
    if (!pending.empty()) {
        out << pending;
        out.flush();
        pending.clear();
    }
}

int ReplaySession::End(int64_t frames, int exitCode) {
    ReplayEnd end;
    end.frames = frames;
    end.exitCode = exitCode;
    // Taken from the save as it is now, so changes made after this call are not in the digest.
    end.saveDigest = SaveDigest(engine::Prefs().Entries());
    if (!playing) {
        full = false;  // the end line always goes in
        pending += FormatReplayEnd(end);
        out << pending;
        out.flush();
        pending.clear();
        engine::Log::InfoF("Replay: {} ends after {} frames, save {}", path, frames,
                           end.saveDigest);
        return exitCode;
    }
    // Every recorded note must have come; the first one still waiting is named.
    if (!script && nextNote < expected.size())
        Differs(fmt::format("the recording's \"{}\" at frame {} never came",
                            NoteText(*expected[nextNote]), expected[nextNote]->frame));
    // Without an end line only the notes decide whether the run matched.
    if (replay.end) {
        if (frames != replay.end->frames)
            Differs(fmt::format("it ran {} frames, the recording {}", frames, replay.end->frames));
        if (!replay.end->saveDigest.empty() && end.saveDigest != replay.end->saveDigest)
            Differs(fmt::format("the save ends as {}, the recording's as {}", end.saveDigest,
                                replay.end->saveDigest));
    }
    // A difference outranks both exit codes, the recorded one and this run's.
    if (differs) return PLAYBACK_DIFFERS;
    if (script) {
        engine::Log::InfoF("Replay: played its {} events in {} frames, save {}",
                           replay.events.size(), frames, end.saveDigest);
        // The recorded exit code is preferred, so playback ends as the recording did; this run's
        // own counts only when there is no end line.
        return replay.end ? replay.end->exitCode : exitCode;
    }
    engine::Log::InfoF("Replay: repeated its recording: {} frames, {} notes, save {}", frames,
                       expected.size(), end.saveDigest);
    return replay.end ? replay.end->exitCode : exitCode;
}

}  // namespace kerbside

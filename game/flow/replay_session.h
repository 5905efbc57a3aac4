#pragma once
// Recording a run as a replay, and playing one back (the file's format: replay_file.h and
// docs/replays.md). The game host owns the session: it tells it where each frame starts, when the
// frame's driver has run and when the run ends; the game's own entries into what a replay must
// repeat (a developer entry into a level, pinned layouts, a seed for the level's draws, a scripted
// purchase, a focus change) tell the active session through Tell.
//
// Recording: the header is what the run starts from; each frame the clock's now stands still at a
// whole second of real time since the start (a "now" line when it moves on, so playback reads the
// same clock), the frame's pointer events are written as the pointer saw them, and the notes (bus
// taps, level starts and results, the store's answers) beside them. Lines are flushed each frame,
// so a run that dies leaves its replay up to its last frame. The folder keeps the newest KEEP
// replays, numbered in the order they were made.
//
// Playback: the game starts from the header's save, book, clock, seed and screen; each frame gets
// the recorded events and the devices are shut out; the game's notes are compared with the
// recorded ones in order, frame for frame. At the end the save's digest is compared too. The
// exit code is the recorded run's when everything repeated, PLAYBACK_DIFFERS when not (the first
// difference is logged). A replay without notes is a script (a tester wrote it by hand): it plays
// without comparing them, the game's notes are logged as they come, and only an end line's save
// digest, when it has one, is compared.
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/base/send.h"
#include "game/flow/replay_file.h"

namespace kerbside {

class AnalyticsBackend;
class Launch;

class ReplaySession {
public:
    static constexpr int KEEP = 5;
    static constexpr int PLAYBACK_DIFFERS = 3;
    static constexpr const char* FOLDER = "replays";

    // Recording into `folder` (created when missing); nothing, with an error logged, when no file
    // can be written there.
    static std::unique_ptr<ReplaySession> Record(const std::string& folder, ReplayHeader header);
    static std::unique_ptr<ReplaySession> Play(Replay replay);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // The running host's session, or nullptr.
    static ReplaySession* Active();
    // Something that drives the game happened (recording writes it; playback makes these itself).
    static void Tell(ReplayEvent event);
    // The same, for frame `frame` (what arrives between two frames belongs to the next one).
    static void TellAt(int64_t frame, ReplayEvent event);
    // An analytics backend that notes the level starts and results for the active session and
    // hands every event on to `inner` (which may be null).
    static std::shared_ptr<AnalyticsBackend> NotingAnalytics(
        std::shared_ptr<AnalyticsBackend> inner);

    bool Playing() const { return playing; }
    const ReplayHeader& Header() const { return header; }
    const std::string& Path() const { return path; }
    // Playback: the frames to run (the recorded count, else one second past the last event).
    int64_t FramesToPlay() const;

    // The start of frame `frame` (before the driver): playback applies the frame's events;
    // recording moves the clock on.
    void BeginFrame(int64_t frame, Launch* launch);
    // After the frame's driver: recording writes the frame's pointer events.
    void AfterDriver();
    // A note of what the game answered.
    void Note(ReplayEvent::Kind kind, std::string text);
    // The run ended after `frames` frames with `exitCode` and the save as it is now: recording
    // writes the end line, playback compares. Returns the run's exit code.
    int End(int64_t frames, int exitCode);

private:
    ReplaySession(bool playing, ReplayHeader header);
    void Write(const ReplayEvent& event);
    void WriteText(const std::string& text);
    void Differs(const std::string& why);
    void Listen(bool on);
    void OnClickBus(const MsgArgs& args);
    void OnPurchase(const MsgArgs& args, const char* outcome, size_t idIndex);
    void Apply(const ReplayEvent& event, Launch* launch);

    bool playing = false;
    ReplayHeader header;
    int64_t frame = 0;
    // Recording.
    std::string path;
    std::ofstream out;
    std::string pending;
    size_t events = 0;
    bool full = false;
    std::chrono::steady_clock::time_point startReal;
    int64_t lastNow = 0;
    // Playback.
    Replay replay;
    size_t nextEvent = 0;
    std::vector<const ReplayEvent*> expected;
    size_t nextNote = 0;
    bool differs = false;
    bool script = false;
};

}  // namespace kerbside

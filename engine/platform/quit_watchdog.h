#pragma once
// Stopping on SIGINT and SIGTERM within a second, whatever the game is doing.
//
// The signal handler may do almost nothing (only async-signal-safe calls), so it asks the frame
// loop to stop after the frame it is in and wakes a watchdog thread. Normally the loop ends at
// once, the game quits the ordinary way (its quit hook flushes the save) and Disarm is called.
// Should the game be stuck in one long step (content far larger than it should be, a slow
// machine), the watchdog does not wait for it: after the grace time it flushes the store and
// ends the process with 128 + the signal's number. Nothing stored is lost either way: every value
// the game sets is committed to the store the moment it is set, and the flush only folds the
// journal into the file.
#include <functional>

namespace engine {

class QuitWatchdog {
public:
    // Installs the handlers. `requestQuit` runs inside the signal handler: it must only set an
    // atomic flag. Call once, before the game boots.
    static void Install(void (*requestQuit)(), double graceSeconds = 0.8);
    // The run has ended normally: a signal from now on no longer ends the process early.
    static void Disarm();
    // The signal that arrived (0: none yet).
    static int Signal();
};

}  // namespace engine

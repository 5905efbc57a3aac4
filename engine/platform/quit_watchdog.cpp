/*
 * Ends a process that does not stop in time after a quit signal. Install starts a detached thread
 * that sleeps on a semaphore; the handler records the signal, calls the quit request and posts the
 * semaphore, and the thread then counts down the grace time unless Disarm is called.
 */
#include "engine/platform/quit_watchdog.h"

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/store/pref_store.h"

namespace engine {
namespace {

std::atomic<int> signalSeen{0};
std::atomic<bool> disarmed{false};
void (*quitRequest)() = nullptr;
sem_t wake;

extern "C" void OnQuitSignal(int sig) {
    int none = 0;
    if (!signalSeen.compare_exchange_strong(none, sig)) return;  // the first one counts
    if (quitRequest) quitRequest();
    sem_post(&wake);  // async-signal-safe
}

void Watch(double graceSeconds) {
    // A wait interrupted by a signal returns nonzero, so it is retried.
    while (sem_wait(&wake) != 0) {
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(graceSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (disarmed.load()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (disarmed.load()) return;
    const int sig = signalSeen.load();
    // The engine's log belongs to the busy main thread: this line goes straight to stderr.
    std::fprintf(stderr,
                 "[error] Kerbside: still busy %.1f s after signal %d; the save is flushed and "
                 "the game stops now\n",
                 graceSeconds, sig);
    std::fflush(stderr);
    Prefs().Flush();  // the connection is opened serialized: safe beside the main thread
    // Skips exit handlers and static destructors, which could clash with the running main thread.
    // SIGINT (2) gives 130, SIGTERM (15) gives 143.
    _exit(128 + sig);
}

}  // namespace

void QuitWatchdog::Install(void (*requestQuit)(), double graceSeconds) {
    // The request and the semaphore must be ready before sigaction, since the handler uses both.
    quitRequest = requestQuit;
    sem_init(&wake, 0, 0);
    std::thread(Watch, graceSeconds).detach();
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void QuitWatchdog::Disarm() {
    disarmed = true;
}

int QuitWatchdog::Signal() {
    return signalSeen.load();
}

}  // namespace engine

// SIGINT and SIGTERM end the process within a second even when the game is stuck in one step:
// the watchdog flushes the store and stops the process itself. Each case runs in a child process
// of its own, since the handlers and the watchdog are the process's.
#include "engine/platform/quit_watchdog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace engine {
namespace {

std::atomic<bool> quitAsked{false};
void AskQuit() {
    quitAsked = true;
}

struct Outcome {
    int status = 0;
    double seconds = 0.0;
};

// Runs `body` in a child that installed the watchdog, sends it `sig` after a moment, and waits.
template <typename F>
Outcome RunChild(int sig, F body) {
    pid_t child = fork();
    if (child == 0) {
        QuitWatchdog::Install(&AskQuit, 0.3);
        body();
        _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    kill(child, sig);
    Outcome out;
    // At most five seconds: a child still running then is killed, and the test fails on it.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(child, &out.status, WNOHANG) == child) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (i == 499) {
            kill(child, SIGKILL);
            waitpid(child, &out.status, 0);
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

TEST(QuitWatchdogTest, AGameThatStopsByItselfEndsTheOrdinaryWay) {
    for (int sig : {SIGINT, SIGTERM}) {
        Outcome out = RunChild(sig, [sig] {
            while (!quitAsked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QuitWatchdog::Disarm();
            // Past the grace time: a disarmed watchdog no longer ends the process.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            _exit(QuitWatchdog::Signal() == sig ? 7 : 8);
        });
        ASSERT_TRUE(WIFEXITED(out.status)) << sig;
        EXPECT_EQ(WEXITSTATUS(out.status), 7) << sig;
    }
}

TEST(QuitWatchdogTest, AStuckGameIsStoppedWithinASecond) {
    for (int sig : {SIGINT, SIGTERM}) {
        Outcome out = RunChild(sig, [] {
            for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // never looks
        });
        ASSERT_TRUE(WIFEXITED(out.status)) << sig;
        EXPECT_EQ(WEXITSTATUS(out.status), 128 + sig);
        EXPECT_LT(out.seconds, 1.0);
    }
}

}  // namespace
}  // namespace engine

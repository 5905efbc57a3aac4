#pragma once
// Runs of the real game process that buy (--buy) on a data folder of the test's own, and reads
// what they leave: the game's save and the store's ledger. Each run is headless at a fixed step
// with the clock started at noon (UTC) of a fixed day, so no day changes under a test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/pref_store.h"
#include "game/sdk/store_ledger.h"
#include "tests/integration/game_process.h"
#include "tests/support/log_lines.h"

namespace kerbside::test {

namespace fs = std::filesystem;

struct ProcessRun {
    int exitCode = -1;  // -1 when it did not exit by itself
    bool killed = false;
    std::string log;
    // What the test looked for, shared by the copies of a run: a warning or error line holding
    // one of them is one the test expects.
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();
    bool Has(const std::string& part) const {
        asked->push_back(part);
        return log.find(part) != std::string::npos;
    }
    // Warning and error lines that hold nothing the test looked for.
    std::vector<std::string> Unexpected() const {
        std::vector<std::string> out;
        for (const std::string& line : UnexpectedLogLines(log, {}))
            if (std::none_of(asked->begin(), asked->end(), [&](const std::string& part) {
                    return line.find(part) != std::string::npos;
                }))
                out.push_back(line);
        return out;
    }
};

// A count from the environment (a long run of a kill test), or `fallback`.
inline int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value > 0 && value < 1000000 ? static_cast<int>(value) : fallback;
}

// What a product adds to the save, for the products the runs buy.
struct ProductGrant {
    int coins = 0, vip = 0, refesh = 0, sort = 0, unlocks = 0;
};
inline const std::map<std::string, ProductGrant>& Grants() {
    static const std::map<std::string, ProductGrant> grants = {
        {"busgold1", {150}},
        {"busgold3", {1800}},
        {"busbestvalue", {1000, 10, 10, 10}},
        {"busreviveprop", {350, 1, 1, 1}},
        {"busunlock", {0, 0, 0, 0, 1}},
        {"buspiggybank", {200, 0, 3, 3}},
        {"busnoads30plus", {250, 3, 5, 2}},
        {"busfirstcharge2", {300, 3, 3, 3}},
        {"buslimittime1", {150, 3, 3, 3}},
    };
    return grants;
}

class PurchaseRunTest : public testing::Test {
protected:
    static constexpr const char* NOON = "1797940800";

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kerbside-buy-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
    }
    void TearDown() override {
        // A normal run logs no warning or error a test does not look for.
        for (const ProcessRun& run : done)
            EXPECT_EQ(run.Unexpected(), std::vector<std::string>{}) << run.log;
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::vector<std::string> Args(std::vector<std::string> extra, const fs::path& folder = {},
                                  int frames = 90) const {
        std::vector<std::string> args = {KERBSIDE_BINARY, "--headless",
                                         "--fixed-dt",    "0.016",
                                         "--frames",      std::to_string(frames),
                                         "--data-dir",    (folder.empty() ? data : folder).string(),
                                         "--seed",        "7",
                                         "--now",         NOON};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // Runs the game to its end, or kills it (SIGKILL) after `killAfter` if it still runs then.
    ProcessRun Run(const std::vector<std::string>& args,
                   std::chrono::microseconds killAfter = std::chrono::microseconds::zero()) {
        const fs::path logFile = root / ("run" + std::to_string(++runs) + ".log");
        const pid_t child = SpawnGame(args, "C", logFile);
        ProcessRun run;
        int status = 0;
        bool reaped = false;
        if (killAfter.count() > 0) {
            const auto end = std::chrono::steady_clock::now() + killAfter;
            while (!reaped && std::chrono::steady_clock::now() < end) {
                reaped = waitpid(child, &status, WNOHANG) == child;
                if (!reaped) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (!reaped) kill(child, SIGKILL);
        }
        if (reaped || waitpid(child, &status, 0) == child) {
            if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
            run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }
        std::ifstream in(logFile, std::ios::binary);
        run.log.assign(std::istreambuf_iterator<char>(in), {});
        done.push_back(run);
        return run;
    }

    std::unique_ptr<engine::PrefStore> Save(const fs::path& folder = {}) const {
        return engine::PrefStore::Open(
            ((folder.empty() ? data : folder) / "prefs.sqlite").string());
    }
    std::vector<LedgerRow> Ledger(const fs::path& folder = {}) const {
        std::string error;
        auto ledger =
            StoreLedger::Open(((folder.empty() ? data : folder) / StoreLedger::FILE_NAME).string(),
                              std::nullopt, &error);
        return ledger ? ledger->AllRows() : std::vector<LedgerRow>{};
    }

    fs::path root, data;
    int runs = 0;
    std::vector<ProcessRun> done;  // checked for unexpected warnings and errors at the end
};

}  // namespace kerbside::test

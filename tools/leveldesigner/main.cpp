// leveldesigner: the level designer's tool.
//
//   leveldesigner generate  [--levels A-B] [--res DIR] [--seed N] [--tries N] [--candidates N]
//   [--keep A-B] leveldesigner validate  [--res DIR] [--play N]   (also builds every endless layout
//   at every turn) leveldesigner thumbnail L S [--res DIR] [--out FILE.png] leveldesigner play L S
//   [--res DIR] [--tries N] [--seed N] leveldesigner export    [L S] [--res DIR] [--out DIR]   (all
//   shipped sub-levels when none given) leveldesigner rewave    [--res DIR]   (waves and stages of
//   the shipped layouts worked out again) leveldesigner report    [--res DIR] [--docs DIR] [--tries
//   N] [--thumbs L:S,L:S...]
//
// --res is the resources folder (default: the source tree's). See docs/levels.md for the workflow.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "tools/leveldesigner/content_files.h"
#include "tools/leveldesigner/generator.h"
#include "tools/leveldesigner/layout_rounds.h"
#include "tools/leveldesigner/level_plan.h"
#include "tools/leveldesigner/picture.h"
#include "tools/leveldesigner/playtest.h"
#include "tools/leveldesigner/scene_export.h"
#include "tools/leveldesigner/turn_check.h"

namespace fs = std::filesystem;
using namespace kerbside;
using namespace kerbside::designer;

namespace {

// Flags hold their text as typed and are turned into numbers only when read, so each command sets
// its own defaults at the point of use. A flag given twice keeps its last value.
struct Options {
    std::vector<std::string> positional;
    std::map<std::string, std::string> flags;
    std::string Get(const std::string& name, const std::string& fallback) const {
        auto it = flags.find(name);
        return it == flags.end() ? fallback : it->second;
    }
    // The fallback covers only an absent flag. A flag whose value is not a number comes back as 0,
    // because that is what atoi gives.
    int GetInt(const std::string& name, int fallback) const {
        auto it = flags.find(name);
        return it == flags.end() ? fallback : std::atoi(it->second.c_str());
    }
};

// Reading starts at 2, past the program name and the command. A word starting with "--" takes the
// next word as its value whatever that looks like, so `play 3 1 --tries 50` gives positional 3 and
// 1 and flags["tries"] = "50".
Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Without a following word there is no value to take, so a "--" word at the very end lands
        // among the positional ones.
        if (a.rfind("--", 0) == 0 && i + 1 < argc)
            o.flags[a.substr(2)] = argv[++i];
        else
            o.positional.push_back(a);
    }
    return o;
}

// Reads "3-5" as 3 to 5 and a lone "7" as 7 to 7. An empty text returns before either output is
// touched, which lets the caller preset its defaults in them.
bool ParseRange(const std::string& text, int& from, int& to) {
    if (text.empty()) return false;
    const size_t dash = text.find('-');
    from = std::atoi(text.substr(0, dash).c_str());
    to = dash == std::string::npos ? from : std::atoi(text.substr(dash + 1).c_str());
    return from >= 1 && to >= from;
}

// The process id in the name keeps two runs at the same time from overwriting each other's
// candidate files.
std::string ScratchFolder() {
    const fs::path p =
        fs::temp_directory_path() / fmt::format("leveldesigner_{}", static_cast<long>(getpid()));
    fs::create_directories(p);
    return p.string();
}

// Counts lot, belt and garage buses alike, so 10 on the lot, 4 on the belt and two garages of 3
// make 20.
int TotalBuses(const LevelMap& m) {
    int n = static_cast<int>(m.Normal.size() + m.Conveyor.size());
    for (const ChekuAttr& c : m.Cheku) n += static_cast<int>(c.BusList.size());
    return n;
}

// A layout together with the results of the bot's games on it, kept as a pair so that the win rate
// reported is the one measured for the layout written out.
struct Chosen {
    Candidate candidate;
    PlayStats stats;
};

// ---- generate

int Generate(const Options& o) {
    // Runs in three stages per sub-level: search for a layout near the target win rate, fall back
    // to the easiest one seen or to a shrunken plan, then write the pick to the resources folder.
    // The scratch folder only holds candidates while they are being played.
    const std::string res = o.Get("res", KERBSIDE_SOURCE_RESOURCES);
    int from = 1, to = 20;
    ParseRange(o.Get("levels", "1-20"), from, to);
    // 0 to -1 is an empty range, so without --keep no level passes the test for being kept.
    int keepFrom = 0, keepTo = -1;
    ParseRange(o.Get("keep", ""), keepFrom, keepTo);
    const int tries = o.GetInt("tries", 40);
    const int candidates = o.GetInt("candidates", 6);
    const uint64_t seed = static_cast<uint64_t>(o.GetInt("seed", 2026));
    const bool verbose = o.GetInt("verbose", 0) != 0;
    const std::string tablePath = res + "/refdata/level.tsv";
    // A table that cannot be read counts as empty, so a first run can start without one.
    std::map<int, int> table = ReadLevelTable(tablePath).value_or(std::map<int, int>{});
    // Levels past the last one generated are dropped from the table: the content ends there.
    const int lastLevel = std::max(to, table.empty() ? to : table.rbegin()->first);
    for (auto it = table.begin(); it != table.end();)
        it = it->first > to && it->first > lastLevel ? table.erase(it) : ++it;

    const std::string scratch = ScratchFolder();
    engine::Resources::SetRoots({res});
    // The game's start-up talks; the designer's own lines are what counts here.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Playtester tester({scratch, res}, lastLevel);

    for (int level = from; level <= to; ++level) {
        // The count test comes before table[level] is used, since indexing a map with a missing
        // key would add a row of 0 sub-levels.
        if (level >= keepFrom && level <= keepTo && table.count(level)) {
            // Kept when every shipped sub-level is sound.
            bool sound = true;
            // Goes by the number of sub-levels to ship, which can be more than the table's own
            // number for the level. One unsound sub-level is enough to have the whole level made
            // again.
            for (int s = 1; s <= SubLevelsToShip(level, table[level], lastLevel); ++s) {
                engine::Resources::SetRoots({res});
                SubLevelFiles f = LoadSubLevel(level, s);
                if (!f.map || !f.color || !f.errors.empty() ||
                    !CheckSubLevel(level, s, *f.map, *f.color).empty())
                    sound = false;
            }
            if (sound) {
                fmt::print("level {:3}: kept ({} sub-levels)\n", level, table[level]);
                // Skips the table write as well, so the level's row and files stay as they were.
                continue;
            }
            fmt::print("level {:3}: the shipped files are not sound, making it anew\n", level);
        }
        const LevelPlan plan = PlanLevel(level, lastLevel);
        // The win rate each sub-level should reach. At 0.8 the band below is 0.5 * 0.2 = 0.1, so
        // 0.8 to 0.9 is accepted at once; at 0.96 the half would be 0.02 and the floor of 0.03
        // applies.
        const double subTarget = plan.SubTarget();
        // How far above its target a sub-level may stay: closer for levels of several sub-levels,
        // whose sub-levels each need a high share.
        const double band = std::max(0.03, 0.5 * (1.0 - subTarget));
        // Seeded from the run's seed and the level number, so a level comes out the same whichever
        // other levels are made in the run: seed 2026 and level 3 give 2026006078 + 23757 =
        // 2026029835. The sub-levels of a level share this generator, so what the first one draws
        // changes the second.
        std::mt19937 rng(
            static_cast<uint32_t>(seed * 1000003u + static_cast<uint64_t>(level) * 7919u));
        // A level is won by winning its sub-levels in a row, so their rates multiply: two at 0.9
        // make 0.81.
        double levelWin = 1.0;
        std::string line;
        for (int s = 1; s <= plan.subs; ++s) {
            // A copy, because the search eases, hardens and shrinks these numbers while the plan
            // itself must stay as made.
            GenParams params = plan.sub[static_cast<size_t>(s - 1)];
            // best is the hardest candidate that still meets the target, fallback the easiest seen
            // at all. Both live across the steps below, so a later step can improve on them but
            // never lose them.
            std::optional<Chosen> best, fallback;
            // Candidates until one is as hard as the curve wants and no harder: the plan is eased
            // while none meets the target and hardened while the best is far too easy.
            for (int step = 0; step < 14; ++step) {
                // At most 14 steps of this many candidates, each played for the full number of
                // tries, so the run time grows with the product of the three.
                for (int c = 0; c < candidates; ++c) {
                    Candidate cand;
                    if (level == 1) {
                        cand = TutorialLevelOne();
                    } else {
                        // This is the generator's overload taking a plan, not the command above.
                        // An empty result means no layout came out of this attempt; the next
                        // attempt draws on from the same rng and can differ.
                        std::optional<Candidate> g = Generate(params, rng);
                        if (!g) continue;
                        cand = std::move(*g);
                    }
                    // Each candidate overwrites the last one as sub-level 1 in the scratch folder,
                    // whatever s is. That is why Play below gets s and also a separate 1.
                    WriteLevelFiles(scratch, level, 1, cand.map, cand.color);
                    const PlayStats stats = tester.Play(
                        level, s, 1, cand.map, tries, seed + static_cast<uint64_t>(step * 100 + c));
                    const double w = stats.WinRate();
                    if (!fallback || w > fallback->stats.WinRate()) fallback = Chosen{cand, stats};
                    // Of the candidates that meet the target, the hardest one is kept.
                    if (w >= subTarget && (!best || w < best->stats.WinRate()))
                        best = Chosen{cand, stats};
                    // Meets the target and is not too easy, so further candidates would only cost
                    // time.
                    if (best && best->stats.WinRate() <= subTarget + band) break;
                    // The first level's layout is fixed, so another round would build the same
                    // one.
                    if (level == 1) break;
                }
                if (verbose)
                    fmt::print(
                        "  {}:{} step {}: buses {}/{}/{} colours {} barriers {} -> best {:.0f}% "
                        "easiest {:.0f}%\n",
                        level, s, step, params.small, params.medium, params.large, params.colours,
                        params.barriers, best ? best->stats.WinRate() * 100 : -1.0,
                        fallback ? fallback->stats.WinRate() * 100 : -1.0);
                // The same test again, since the break inside the candidate loop leaves only that
                // loop. Level 1 stops after one step even if it misses its target.
                if (level == 1 || (best && best->stats.WinRate() <= subTarget + band)) break;
                // With a best at hand the layouts were too easy, so the plan is hardened; with
                // none it is eased. As best is never cleared, the steps after the first success
                // only harden. When the plan reports no change by returning false, the search ends
                // with what it has.
                if (!(best ? Harden(params) : Ease(params))) break;
            }
            // A plan the lot cannot take at all loses its extras, then buses, until it fits.
            for (int shrink = 0; !fallback && shrink < 20; ++shrink) {
                // Reached only when not a single layout was generated. With 2 large and 3 medium
                // buses the first two passes take the large ones and the next three the medium
                // ones; small buses are never cut, and later passes just try again with new random
                // draws.
                params.garages = params.conveyorBuses = params.barriers = 0;
                if (params.large > 0)
                    --params.large;
                else if (params.medium > 0)
                    --params.medium;
                if (std::optional<Candidate> g = Generate(params, rng)) {
                    WriteLevelFiles(scratch, level, 1, g->map, g->color);
                    fallback = Chosen{*g, tester.Play(level, s, 1, g->map, tries, seed)};
                }
            }
            // Ends the whole run, but levels finished earlier are already in the resources folder
            // and in the table.
            if (!fallback) {
                fmt::print(stderr, "level {}-{}: no layout could be made\n", level, s);
                return 1;
            }
            // A fallback is shipped too, marked "(under target)" in the printed line, so every
            // sub-level of the plan gets files.
            Chosen pick = best ? *best : *fallback;
            // The candidate was played under sub-level number 1, so its real numbers are set
            // before it is written out.
            pick.candidate.map.LevelID = level;
            pick.candidate.map.LevelSubID = s;
            WriteLevelFiles(res, level, s, pick.candidate.map, pick.candidate.color);
            levelWin *= pick.stats.WinRate();
            line +=
                fmt::format("  {}:{} buses {:2} colours {:2} rounds {:2} win {:3.0f}%{}", level, s,
                            TotalBuses(pick.candidate.map),
                            SeatsPerColor(pick.candidate.map).size(), pick.candidate.rounds.rounds,
                            pick.stats.WinRate() * 100, best ? "" : " (under target)");
        }
        // Files of sub-levels the level no longer has.
        for (int s = plan.subs + 1; s <= 3; ++s) {
            // Removing a file that does not exist is not an error for fs::remove, so there is no
            // need to look first.
            fs::remove(fmt::format("{}/refjson/LevelMap_{}_{}.txt", res, level, s));
            fs::remove(fmt::format("{}/refjson/LevelColor_{}_{}.txt", res, level, s));
        }
        table[level] = plan.subs;
        fmt::print("level {:3}: target {:3.0f}% got {:3.0f}%{}\n", level, plan.target * 100,
                   levelWin * 100, line);
        std::fflush(stdout);
        // Written after each level rather than once at the end, so a run that is stopped keeps a
        // table matching the levels it finished.
        WriteLevelTable(tablePath, table);
    }
    fs::remove_all(scratch);
    return 0;
}

// ---- validate

struct LevelSummary {
    int level = 0;
    int subs = 0;
    int buses = 0;
    // The most colours found in one sub-level, whereas buses and passengers are summed over the
    // level.
    int colours = 0;
    int passengers = 0;
    std::string mechanics;
    // The product of the sub-levels' win rates. It stays 1 when nothing is played.
    double win = 1.0;
};

// Checks every shipped level; with `playTries` > 0 also plays each sub-level that many times.
int CheckAll(const std::string& res, int playTries, std::vector<LevelSummary>* summaries) {
    // Faults are printed and counted rather than stopping the run, so one pass shows them all. The
    // result is 0 for none, 1 for some and 2 when the level table cannot be read.
    engine::Resources::SetRoots({res});
    const auto table = ReadLevelTable(res + "/refdata/level.tsv");
    if (!table) return 2;
    int faults = 0;
    const int lastLevel = table->empty() ? 0 : table->rbegin()->first;
    std::unique_ptr<Playtester> tester;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // Every table as the game reads it: a cell out of its bounds, a key that does not parse or
    // comes twice, is a fault here before it is a logged default in play.
    for (const std::string& e : CheckTables()) fmt::print("{}\n", e), ++faults;
    for (const std::string& e : CheckSettings()) fmt::print("{}\n", e), ++faults;
    // The player is made only when games are asked for; the null pointer is what later skips the
    // playing.
    if (playTries > 0)
        tester = std::make_unique<Playtester>(std::vector<std::string>{res}, lastLevel);
    // Levels must run 1, 2, 3 without a gap. After a gap the count goes on from the level found,
    // so rows 1, 2, 5, 6 give one fault, at 5, and not two.
    int expected = 1;
    for (const auto& [level, subNum] : *table) {
        if (level != expected) {
            fmt::print("level table: level {} follows level {}\n", level, expected - 1);
            ++faults;
        }
        expected = level + 1;
        if (subNum < 1 || subNum > 3) {
            fmt::print("level table: level {} has {} sub-levels\n", level, subNum);
            ++faults;
        }
        LevelSummary sum;
        sum.level = level;
        sum.subs = subNum;
        std::vector<std::string> mech;
        for (int s = 1; s <= SubLevelsToShip(level, subNum, lastLevel); ++s) {
            engine::Resources::SetRoots({res});
            SubLevelFiles f = LoadSubLevel(level, s);
            for (const std::string& e : f.errors) fmt::print("{}-{}: {}\n", level, s, e), ++faults;
            if (!f.map || !f.color) {
                // Reported only when loading gave no error of its own, so one broken sub-level is
                // not counted twice.
                if (f.errors.empty()) fmt::print("{}-{}: files missing\n", level, s), ++faults;
                continue;
            }
            for (const std::string& e : CheckSubLevel(level, s, *f.map, *f.color))
                fmt::print("{}\n", e), ++faults;
            if (s > subNum) continue;  // the endless pool's extra sub-levels count for no level
            sum.buses += TotalBuses(*f.map);
            sum.colours = std::max(sum.colours, static_cast<int>(SeatsPerColor(*f.map).size()));
            for (const auto& [c, n] : SeatsPerColor(*f.map)) sum.passengers += n;
            const std::string m = MechanicsOf(*f.map);
            if (m != "-") mech.push_back(fmt::format("{}: {}", s, m));
            if (tester) {
                // The seed depends only on level and sub-level (2-1 gives 99 + 62 + 1 = 162), so
                // repeated checks play with the same seeds and their win rates can be compared.
                const PlayStats st = tester->Play(
                    level, s, s, *f.map, playTries,
                    99u + static_cast<uint64_t>(level) * 31u + static_cast<uint64_t>(s));
                sum.win *= st.WinRate();
                // A rate of 0 also brings the whole level's product to 0.
                if (st.wins == 0)
                    fmt::print("{}-{}: the bot never won in {} tries\n", level, s, st.tries),
                        ++faults;
            }
        }
        for (const std::string& m : mech) sum.mechanics += (sum.mechanics.empty() ? "" : "; ") + m;
        if (sum.mechanics.empty()) sum.mechanics = "-";
        if (summaries) summaries->push_back(sum);
    }
    // Level files no table row asks for.
    for (const auto& entry : fs::directory_iterator(res + "/refjson")) {
        // Both numbers must parse for a name to count as a level file; other files in the folder
        // are passed over. LevelMap_3_2.txt gives level 3, sub-level 2, a fault if level 3 has no
        // row or ships only one sub-level.
        int l = 0, s = 0;
        const std::string name = entry.path().filename().string();
        if (std::sscanf(name.c_str(), "LevelMap_%d_%d.txt", &l, &s) == 2 ||
            std::sscanf(name.c_str(), "LevelColor_%d_%d.txt", &l, &s) == 2) {
            auto it = table->find(l);
            if (it == table->end() || s > SubLevelsToShip(l, it->second, lastLevel))
                fmt::print("{}: no level row asks for it\n", name), ++faults;
        }
    }
    // Every layout of the endless pool at every turn of the lot its passes play it at.
    const TurnCheck turned = CheckEndlessTurns(res, lastLevel);
    for (const std::string& f : turned.faults) fmt::print("{}\n", f), ++faults;
    fmt::print("{} turned endless lots built in the scene and checked on the car park\n",
               turned.built);
    fmt::print("{} levels checked, {} faults\n", table->size(), faults);
    return faults == 0 ? 0 : 1;
}

// Plays no games unless --play is given, and passes no list because only the fault count matters
// here.
int Validate(const Options& o) {
    return CheckAll(o.Get("res", KERBSIDE_SOURCE_RESOURCES), o.GetInt("play", 0), nullptr);
}

// ---- thumbnail

int Thumbnail(const Options& o) {
    if (o.positional.size() < 2) {
        fmt::print(stderr, "usage: leveldesigner thumbnail LEVEL SUB [--out FILE.png]\n");
        return 2;
    }
    const int level = std::atoi(o.positional[0].c_str()), sub = std::atoi(o.positional[1].c_str());
    engine::Resources::SetRoots({o.Get("res", KERBSIDE_SOURCE_RESOURCES)});
    SubLevelFiles f = LoadSubLevel(level, sub);
    if (!f.map) {
        fmt::print(stderr, "no layout for {}-{}\n", level, sub);
        return 1;
    }
    // Without --out the picture goes to the current folder, not to the resources.
    const std::string out = o.Get("out", fmt::format("Level_{}_{}.png", level, sub));
    return SavePicture(DrawLayout(*f.map), out) ? 0 : 1;
}

// ---- rewave: the waves and colour stages of the shipped layouts worked out again (after a
// change of the buses' or roads' shapes), the layouts themselves kept

int Rewave(const Options& o) {
    const std::string res = o.Get("res", KERBSIDE_SOURCE_RESOURCES);
    engine::Resources::SetRoots({res});
    const auto table = ReadLevelTable(res + "/refdata/level.tsv");
    if (!table) return 2;
    const int last = table->empty() ? 0 : table->rbegin()->first;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    int faults = 0;
    for (const auto& [level, subNum] : *table)
        for (int s = 1; s <= SubLevelsToShip(level, subNum, last); ++s) {
            SubLevelFiles f = LoadSubLevel(level, s);
            if (!f.map) continue;
            // Moves buses in f.map itself, so it has to come before the waves are worked out: they
            // depend on where the buses stand, and the moved layout is what gets written.
            const int moved = KeepRaysClear(*f.map);
            if (moved) fmt::print("{}-{}: {} buses moved clear of grazing rays\n", level, s, moved);
            RoundsResult r = ComputeRounds(*f.map);
            // A dead end is counted and turns the exit code to 1, but the files below are still
            // written.
            if (r.deadEnd)
                fmt::print("{}-{}: dead end, {} buses stuck: make it again\n", level, s,
                           r.stuckBuses),
                    ++faults;
            WriteLevelFiles(res, level, s, *f.map, r.color);
        }
    fmt::print("waves worked out again, {} dead ends\n", faults);
    return faults == 0 ? 0 : 1;
}

// ---- play: one sub-level, many queues

int PlayOne(const Options& o) {
    if (o.positional.size() < 2) {
        fmt::print(stderr, "usage: leveldesigner play LEVEL SUB [--tries N]\n");
        return 2;
    }
    const std::string res = o.Get("res", KERBSIDE_SOURCE_RESOURCES);
    const int level = std::atoi(o.positional[0].c_str()), sub = std::atoi(o.positional[1].c_str());
    engine::Resources::SetRoots({res});
    SubLevelFiles f = LoadSubLevel(level, sub);
    if (!f.map) return 1;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The last level handed over is always past the one played: 100 for level 5, 121 for level
    // 120.
    Playtester tester({res}, std::max(100, level + 1));
    const PlayStats st = tester.Play(level, sub, sub, *f.map, o.GetInt("tries", 100),
                                     static_cast<uint64_t>(o.GetInt("seed", 1)));
    fmt::print(
        "{}-{}: {} tries, {} wins ({:.0f}%), {} stuck, {:.1f} taps a try, {} logged errors\n",
        level, sub, st.tries, st.wins, st.WinRate() * 100, st.stuck, st.taps, st.loggedErrors);
    return 0;
}

// ---- export: the game's own layout export over a sub-level built in the real scene

int ExportCommand(const Options& o) {
    const std::string res = o.Get("res", KERBSIDE_SOURCE_RESOURCES);
    std::vector<std::pair<int, int>> subLevels;
    // Anything short of both a level and a sub-level means all of them, so a lone level number
    // does not narrow the export.
    if (o.positional.size() >= 2) {
        subLevels.emplace_back(std::atoi(o.positional[0].c_str()),
                               std::atoi(o.positional[1].c_str()));
    } else {
        const auto table = ReadLevelTable(res + "/refdata/level.tsv");
        if (!table) return 2;
        const int last = table->empty() ? 0 : table->rbegin()->first;
        for (const auto& [level, sub] : *table)
            for (int s = 1; s <= SubLevelsToShip(level, sub, last); ++s)
                subLevels.emplace_back(level, s);
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    SceneExporter exporter(res);
    int faults = 0;
    for (const auto& [level, sub] : subLevels) {
        std::optional<LayoutExport> out = exporter.Export(level, sub);
        // Set again after the export so that the files to compare with are read from this folder.
        engine::Resources::SetRoots({res});
        SubLevelFiles files = LoadSubLevel(level, sub);
        if (!out || !files.map || !files.color) {
            fmt::print("{}-{}: could not be built\n", level, sub);
            ++faults;
            continue;
        }
        // Changes the export in place before both uses, so neither the comparison nor a layout
        // written with --out has these seats.
        SceneExporter::DropAmbulanceSeats(*out);
        for (const std::string& d : SceneExporter::Compare(*out, *files.map, *files.color))
            fmt::print("{}-{}: {}\n", level, sub, d), ++faults;
        if (o.flags.count("out")) WriteLevelLayout(*out, o.Get("out", "."));
    }
    fmt::print("{} sub-levels exported from the scene, {} differences from the files\n",
               subLevels.size(), faults);
    return faults == 0 ? 0 : 1;
}

// ---- report

int Report(const Options& o) {
    const std::string res = o.Get("res", KERBSIDE_SOURCE_RESOURCES);
    const std::string docs = o.Get("docs", std::string(KERBSIDE_SOURCE_RESOURCES) + "/../docs");
    std::vector<LevelSummary> sums;
    // Checks and plays in one pass, filling sums with a row per level. Faults do not stop the
    // report; they only come back as the exit code at the end.
    const int rc = CheckAll(res, o.GetInt("tries", 40), &sums);
    fs::create_directories(docs + "/levels");
    std::ofstream md(docs + "/levels/report.md");
    md << "# Level report\n\nWritten by `leveldesigner report`. Win: share of one-go wins of the "
          "whole level "
          "by the bot, no props, over "
       << o.GetInt("tries", 40)
       << " queues per sub-level.\n\n![difficulty curve](difficulty.png)\n\n"
       << "| Level | Sub-levels | Buses | Colours | Passengers | Mechanics | Win "
          "|\n|---|---|---|---|---|---|---|\n";
    std::vector<CurvePoint> curve;
    for (const LevelSummary& s : sums) {
        md << fmt::format("| {} | {} | {} | {} | {} | {} | {:.0f}% |\n", s.level, s.subs, s.buses,
                          s.colours, s.passengers, s.mechanics, s.win * 100);
        // The curve shows buses per sub-level in whole numbers, so 25 buses over 2 sub-levels
        // count as 12. The max keeps a row with 0 sub-levels from dividing by zero.
        curve.push_back({s.level, s.win, s.buses / std::max(1, s.subs)});
    }
    SavePicture(DrawCurve(curve), docs + "/levels/difficulty.png");
    // A few thumbnails.
    std::string thumbs = o.Get("thumbs", "1:1,6:1,9:1,12:1,14:1,20:3");
    // Cuts the list at its commas: in "1:1,6:1" the first item ends at 3 and the next starts at 4.
    // The last item ends at the text's length, which puts at past the end and stops the loop.
    // Items not of the form level:sub are skipped.
    for (size_t at = 0; at < thumbs.size();) {
        size_t comma = thumbs.find(',', at);
        if (comma == std::string::npos) comma = thumbs.size();
        int l = 0, s = 0;
        if (std::sscanf(thumbs.substr(at, comma - at).c_str(), "%d:%d", &l, &s) == 2) {
            engine::Resources::SetRoots({res});
            SubLevelFiles f = LoadSubLevel(l, s);
            if (f.map)
                SavePicture(DrawLayout(*f.map),
                            fmt::format("{}/levels/Level_{}_{}.png", docs, l, s));
        }
        at = comma + 1;
    }
    fmt::print("report written to {}/levels/report.md\n", docs);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fmt::print(stderr, "usage: leveldesigner generate|validate|thumbnail|report [options]\n");
        return 2;
    }
    const std::string command = argv[1];
    const Options o = ParseOptions(argc, argv);
    // Stays 2 for an unknown command, the same code as for wrong usage.
    int rc = 2;
    if (command == "generate")
        rc = Generate(o);
    else if (command == "validate")
        rc = Validate(o);
    else if (command == "thumbnail")
        rc = Thumbnail(o);
    else if (command == "report")
        rc = Report(o);
    else if (command == "play")
        rc = PlayOne(o);
    else if (command == "export")
        rc = ExportCommand(o);
    else if (command == "rewave")
        rc = Rewave(o);
    else
        fmt::print(stderr, "unknown command {}\n", command);
    // The model's managers live for the whole run; a tool has nothing to tear down.
    std::fflush(stdout);
    // Leaves without running destructors of static objects or exit handlers. It need not flush
    // open streams either, which is why stdout is flushed just before.
    std::_Exit(rc);
}

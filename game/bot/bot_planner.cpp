#include "game/bot/bot_planner.h"

#include <algorithm>
#include <limits>

namespace kerbside {

namespace {

// Seats passengers from the head while a parked bus of the head's colour has room; a bus that
// fills up leaves and frees its spot.
void Board(BotBoard& board, BotPlanner::Outcome& out, size_t sight) {
    size_t seated = 0;
    while (seated < board.queue.size() && seated < sight) {
        ColorEnum head = board.queue[seated];
        BotParked* winner = nullptr;
        for (BotParked& p : board.parked) {
            if (p.color != head || p.freeSeats <= 0) continue;
            if (p.started) {
                winner = &p;
                break;
            }
            if (!winner) winner = &p;
        }
        if (!winner) break;
        winner->freeSeats--;
        winner->started = true;
        out.boarded++;
        seated++;
        if (winner->freeSeats == 0) {
            out.left++;
            board.freeSpots++;
            board.parked.erase(board.parked.begin() + (winner - board.parked.data()));
        }
    }
    board.queue.erase(board.queue.begin(),
                      board.queue.begin() + static_cast<std::ptrdiff_t>(seated));
}

bool IsFree(const BotBus& bus) {
    return bus.blockers.empty();
}

std::vector<const BotBus*> Candidates(const BotBoard& board) {
    std::vector<const BotBus*> out;
    if (board.freeSpots <= 0) return out;
    for (const BotBus& bus : board.lot)
        if (IsFree(bus)) out.push_back(&bus);
    return out;
}

}  // namespace

BotPlanner::Outcome BotPlanner::Play(const BotBoard& board, int busId) {
    Outcome out{board, 0, 0};
    auto it = std::find_if(out.board.lot.begin(), out.board.lot.end(),
                           [&](const BotBus& b) { return b.id == busId; });
    if (it == out.board.lot.end() || out.board.freeSpots <= 0) return out;
    BotBus bus = *it;
    out.board.lot.erase(it);
    for (BotBus& other : out.board.lot) {
        auto& bl = other.blockers;
        bl.erase(std::remove(bl.begin(), bl.end(), busId), bl.end());
        if (other.bomb && bl.empty()) other.urgent = true;  // its way just cleared: the fuse is lit
        // Once free, a hidden bus shows its colour; the planner still treats it as unknown
        // until the real board says so.
    }
    out.board.freeSpots--;
    out.board.parked.push_back({bus.color, bus.seats, false});
    Board(out.board, out, static_cast<size_t>(QUEUE_SIGHT));
    return out;
}

double BotPlanner::Score(const Outcome& o) {
    const BotBoard& b = o.board;
    double score = o.boarded + 4.0 * o.left;
    // Seats waiting in the spots for colours the queue's head part does not want are a risk:
    // they hold a spot for nothing.
    int idleSeats = 0;
    for (const BotParked& p : b.parked) {
        bool wanted = false;
        for (size_t i = 0; i < b.queue.size() && i < static_cast<size_t>(QUEUE_SIGHT); ++i)
            if (b.queue[i] == p.color) {
                wanted = true;
                break;
            }
        if (!wanted) idleSeats += p.freeSeats;
    }
    score -= 0.3 * idleSeats;
    score += 1.5 * b.freeSpots;
    if (b.freeSpots == 0 && !b.queue.empty()) score -= 50.0;  // one step from a full lot
    // A lit bomb with no spot to drive to goes off.
    if (b.freeSpots == 0)
        for (const BotBus& bus : b.lot)
            if (bus.urgent) score -= 1000.0;
    return score;
}

std::optional<int> BotPlanner::Greedy(const BotBoard& board) {
    std::vector<const BotBus*> first = Candidates(board);
    if (first.empty()) return std::nullopt;
    int best = first.front()->id;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (const BotBus* bus : first) {
        Outcome one = Play(board, bus->id);
        // The value of a tap is the best two-tap line it opens (buses it frees included),
        // with a little weight on what it does at once so that of two equal lines the quicker wins.
        double line = Score(one);
        std::vector<const BotBus*> next = Candidates(one.board);
        if (next.empty() && !one.board.queue.empty() && !one.board.lot.empty())
            line -= 20.0;  // a dead end
        for (const BotBus* follow : next) {
            Outcome two = Play(one.board, follow->id);
            two.boarded += one.boarded;
            two.left += one.left;
            line = std::max(line, Score(two));
        }
        double value = line + 0.1 * Score(one) - (bus->colorKnown ? 0.0 : 1.0);
        if (value > bestValue) {
            bestValue = value;
            best = bus->id;
        }
    }
    return best;
}

double BotPlanner::Rollout(BotBoard board) {
    // Plays on with the quick one-tap rule until the queue is empty or nothing can go.
    int boarded = 0;
    for (int step = 0; step < MAX_ROLLOUT; ++step) {
        if (board.queue.empty()) return WIN_VALUE + board.freeSpots;
        std::vector<const BotBus*> next = Candidates(board);
        if (next.empty()) break;
        const BotBus* pick = next.front();
        double pickScore = -std::numeric_limits<double>::infinity();
        for (const BotBus* bus : next) {
            if (bus->urgent) {
                pick = bus;
                break;
            }
            double sc = Score(Play(board, bus->id)) - (bus->colorKnown ? 0.0 : 1.0);
            if (sc > pickScore) {
                pickScore = sc;
                pick = bus;
            }
        }
        Outcome o = Play(board, pick->id);
        boarded += o.boarded;
        board = std::move(o.board);
    }
    if (board.queue.empty()) return WIN_VALUE + board.freeSpots;
    for (const BotBus& bus : board.lot)
        if (bus.urgent) return boarded - 1000.0;  // the fuse burns with nowhere to go
    // Stuck with passengers left: how far it got, and whether the lot still breathes.
    return boarded + 2.0 * board.freeSpots - (Candidates(board).empty() ? 100.0 : 0.0);
}

std::optional<int> BotPlanner::Choose(const BotBoard& board) {
    std::vector<const BotBus*> first = Candidates(board);
    if (first.empty()) return std::nullopt;
    // A lit bomb goes first whatever the colours say.
    for (const BotBus* bus : first)
        if (bus->urgent) return bus->id;
    std::optional<int> greedy = Greedy(board);
    // Each first tap is played out to the end; the greedy pick wins ties.
    int best = *greedy;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (const BotBus* bus : first) {
        Outcome one = Play(board, bus->id);
        double value = one.boarded + Rollout(one.board) + (bus->id == *greedy ? 0.5 : 0.0) -
                       (bus->colorKnown ? 0.0 : 1.0);
        if (value > bestValue) {
            bestValue = value;
            best = bus->id;
        }
    }
    return best;
}

}  // namespace kerbside

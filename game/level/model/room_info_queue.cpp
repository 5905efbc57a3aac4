// The passenger queue: as many passengers as the sub-level's passenger buses have seats, in the
// colours of the colour file. The file's stages come in order; each stage draws from a small pool
// of its colours (the most frequent first, the rarest first on level 1) that widens as colours run
// out, in runs of one to three of a colour; later in the queue neighbouring stages merge so more
// colours mix. A retried sub-level gets a new queue.
#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "game/base/game_global_mgr.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_json_mgr.h"
#include "game/level/model/room_info.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

namespace {
// Run lengths and their weights match by position; equal weights favour no length.
const std::vector<int> RUN_LENGTHS{1, 2, 3};
const std::vector<int> RUN_WEIGHTS{10, 10, 10};
}  // namespace

// Finds the part of the queue a passenger number falls in, and with it the layer. The first
// fraction that reaches id - 1 wins, so LayerDiff needs rising fractions: with 100 passengers and
// a first fraction of 0.5, id 51 is still in the first layer and id 52 is not.
int RoomInfo::GetLayerNum(int id) const {
    const auto& layers = RoomMgr::Instance().LayerDiff;
    for (const auto& [fraction, layer] : layers)
        if (static_cast<float>(id - 1) <= fraction * static_cast<float>(TotalNum)) return layer;
    // Past every fraction the first layer is used. This needs at least one entry in LayerDiff.
    return layers.front().second;
}

std::pair<std::vector<ColorEnum>, std::vector<int>> RoomInfo::SortByWeight(
    const std::vector<ColorEnum>& subStageColor, const std::vector<int>& subStageWeight) const {
    // Sorts positions instead of the lists, so colour and count stay together. Surplus entries of
    // the longer list are dropped.
    std::vector<size_t> order(std::min(subStageColor.size(), subStageWeight.size()));
    std::iota(order.begin(), order.end(), size_t{0});
    const bool ascending = Level == 1;
    // Stable, so equal counts keep the order of the file: red 5, green 9, blue 5 becomes green,
    // red, blue, and on level 1 red, blue, green.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return ascending ? subStageWeight[a] < subStageWeight[b]
                         : subStageWeight[a] > subStageWeight[b];
    });
    std::pair<std::vector<ColorEnum>, std::vector<int>> out;
    out.first.reserve(order.size());
    out.second.reserve(order.size());
    for (size_t i : order) {
        out.first.push_back(subStageColor[i]);
        out.second.push_back(subStageWeight[i]);
    }
    return out;
}

// Builds the queue from front to back. BusDic must be filled first: TotalNum is summed from it,
// and GetLayerNum measures each id against that total.
void RoomInfo::CreatePeoples() {
    TotalNum = 0;
    std::map<ColorEnum, int> colorNumDic;
    for (const auto& [id, bus] : BusDic) {
        if (bus->IsAmbulance()) continue;
        // The numeric value of a bus type is its number of seats.
        TotalNum += static_cast<int>(bus->Type);
        colorNumDic[bus->Color] += static_cast<int>(bus->Type);
    }
    CurNum = TotalNum;

    std::optional<LevelColor> levelColor = RefLevelColor::LoaderLevel(RandomLv, RandomSubLv);
    // Without colour data the totals are set but the queue stays empty.
    if (!levelColor) return;
    if (GameGlobalMgr::Instance().GMMode) CheckColorNum(*levelColor, colorNumDic);

    std::vector<kerbside::ColorStage>& stages = levelColor->ColorStage;
    std::vector<bool> used(stages.size(), false);
    ToolMgr& tool = ToolMgr::Instance();
    int id = 1;
    std::vector<ColorEnum> curColorList;
    std::vector<int> cuWeightList;

    for (size_t i = 0; i < stages.size(); ++i) {
        if (used[i]) continue;
        const int layer = GetLayerNum(id);
        // Later in the queue a stage absorbs the next (layer - 1) stages; used ones still count.
        if (stages.size() >= 5 && layer >= 2) {
            // With layer 3, stage 2 takes in stages 3 and 4. A colour found in several of them
            // stays as separate entries, each with its own count.
            for (size_t j = 0;; ++j) {
                const size_t k = i + 1 + j;
                if (k >= stages.size()) break;
                if (!used[k]) {
                    stages[i].ColorList.insert(stages[i].ColorList.end(),
                                               stages[k].ColorList.begin(),
                                               stages[k].ColorList.end());
                    stages[i].WeightList.insert(stages[i].WeightList.end(),
                                                stages[k].WeightList.begin(),
                                                stages[k].WeightList.end());
                    used[k] = true;
                }
                if (static_cast<int>(j) + 2 >= layer) break;
            }
        }
        used[i] = true;
        // Summed after merging, so it covers the absorbed stages too. The weights are real
        // passenger counts, not odds.
        const int stageTotal =
            std::accumulate(stages[i].WeightList.begin(), stages[i].WeightList.end(), 0);
        // Named pairs, not a structured binding: the lambda below captures them.
        const auto sorted = SortByWeight(stages[i].ColorList, stages[i].WeightList);
        const auto& subStageColor = sorted.first;
        const auto& subStageWeight = sorted.second;
        curColorList.clear();
        cuWeightList.clear();
        size_t curColor = 0;
        // Moves the next colours of the sorted list into the pool. curColor marks the first one
        // not yet moved, so none enters twice, and calls past the end add nothing.
        auto widen = [&](size_t upTo) {
            const size_t end = std::min(upTo, subStageColor.size());
            for (; curColor < end; ++curColor) {
                curColorList.push_back(subStageColor[curColor]);
                cuWeightList.push_back(subStageWeight[curColor]);
            }
        };
        // The first pool grows with sub-level and layer: sub-level 1 in layer 2 starts with three
        // colours, if the stage has that many.
        widen(static_cast<size_t>(std::max(0, SubLv + layer)));

        int total = 0;
        while (total < stageTotal) {
            if (curColorList.empty()) break;  // counts of zero only: nobody left to make
            const int f = tool.Range(0, static_cast<int>(curColorList.size()));
            // Level 1 takes the front entry, which after the ascending sort is the rarest one
            // left, and finishes it before the next.
            const size_t p = Level == 1 ? 0 : static_cast<size_t>(f);
            const ColorEnum color = curColorList[p];
            int run = tool.RandomWithWeight(RUN_LENGTHS, RUN_WEIGHTS);
            // Cut to what is left of the colour, so a stage makes exactly its counts: a run of 3
            // with 2 left makes 2, and the entry then drops out.
            run = std::min(run, cuWeightList[p]);
            cuWeightList[p] -= run;
            if (cuWeightList[p] < 1) {
                curColorList.erase(curColorList.begin() + static_cast<std::ptrdiff_t>(p));
                cuWeightList.erase(cuWeightList.begin() + static_cast<std::ptrdiff_t>(p));
                // Two new colours come in for each one used up: a pool of three goes to two and
                // then to four while the list lasts.
                widen(curColor + 2);
            }
            for (int n = 0; n < run; ++n) {
                auto people = std::make_unique<PeopleInfo>(id, this, color);
                // PeopleList holds the queue order with raw pointers, PeopleDic owns the
                // passengers. The id runs on across stages, so the next GetLayerNum sees how far
                // the queue has come.
                PeopleList.push_back(people.get());
                PeopleDic.emplace(id, std::move(people));
                ++id;
            }
            total += run;
        }
    }
}

// Compares passengers per colour in the file with seats per colour on the buses. It only logs and
// changes nothing; CreatePeoples calls it in GMMode.
void RoomInfo::CheckColorNum(const LevelColor& levelColor,
                             const std::map<ColorEnum, int>& ColorNumDic) const {
    std::vector<std::pair<ColorEnum, int>> sums;  // in order of first appearance
    for (const kerbside::ColorStage& stage : levelColor.ColorStage)
        for (size_t i = 0; i < stage.ColorList.size() && i < stage.WeightList.size(); ++i) {
            auto it = std::find_if(sums.begin(), sums.end(),
                                   [&](const auto& e) { return e.first == stage.ColorList[i]; });
            if (it == sums.end())
                sums.emplace_back(stage.ColorList[i], stage.WeightList[i]);
            else
                it->second += stage.WeightList[i];
        }
    // Matching colours are struck from this copy, so what remains are colours with seats but no
    // equal count in the file. Red with 12 seats and 10 passengers stays in seats and also goes
    // into left.
    std::map<ColorEnum, int> seats = ColorNumDic;
    std::vector<std::pair<ColorEnum, int>> left;
    for (const auto& [color, count] : sums) {
        auto seat = seats.find(color);
        if (seat == seats.end()) {
            engine::Log::ErrorF("{0}-{1}: 车辆小人颜色不存在-{2}", Level, SubLv, EnumName(color));
            left.emplace_back(color, count);
        } else if (seat->second != count) {
            engine::Log::ErrorF("{0}-{1}: 车辆小人颜色数量对不上-{2}", Level, SubLv,
                                EnumName(color));
            left.emplace_back(color, count);
        } else {
            seats.erase(seat);
        }
    }
    if (!seats.empty() || !left.empty())
        engine::Log::ErrorF("{0}-{1}: 车辆小人颜色数量还有剩余", Level, SubLv);
}

}  // namespace kerbside

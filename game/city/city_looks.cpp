/*
 * Holds the fixed table of building looks and maps a building id onto one of its rows, with LookOf
 * going through LandmarkOf so that number and look agree.
 */
#include "game/city/city_looks.h"

#include <array>

namespace kerbside::city {

namespace {
// Row order sets the numbering: landmark k is row k - 1.
constexpr std::array<BuildingLook, 8> LOOKS = {{
    {"the bus station: a terminal hall with a clock tower", 12.6f, 6.6f, 3.6f, "#7CC66A", "#C9C2B3",
     "#5FAE5A", "#8FC7ED"},
    {"the glasshouse of the park: a domed palm house with two wings", 11.2f, 7.4f, 3.4f, "#63B35A",
     "#DCCFAE", "#4E9A4A", "#9ED0F0"},
    {"the lighthouse on the rocks by the sea", 16.4f, 3.2f, 3.2f, "#EED9A0", "#C9A06A", "#D9C08A",
     "#A6D8F2"},
    {"the town hall with its clock tower and copper spire", 17.2f, 6.4f, 3.0f, "#9DAE55", "#C0795A",
     "#8C8E4A", "#B9D6E8"},
    {"the winter lodge: logs, a snowy roof and a smoking chimney", 10.4f, 5.6f, 4.0f, "#EEF3F8",
     "#C9D6E4", "#DCE6F0", "#C8DDF0"},
    {"the desert palace with its turquoise dome and towers", 13.4f, 6.2f, 5.6f, "#E2A466",
     "#EBCB98", "#D08F55", "#F3D9AE"},
    {"the glass tower of downtown", 25.f, 4.6f, 4.0f, "#A9B2B9", "#D4D7DA", "#8E99A4", "#9CC8EE"},
    {"the five-tier pagoda of the blossom garden", 15.6f, 3.6f, 3.6f, "#86C47A", "#E9DCCD",
     "#6FAE68", "#F5DCE8"},
}};
}  // namespace

int LookCount() {
    return static_cast<int>(LOOKS.size());
}

int LandmarkOf(int id) {
    const int n = LookCount();
    // In C++ the % of a negative number is not positive, so n is added before the second %. With
    // eight looks, id 9 gives 1 and id 0 gives 8.
    const int i = ((id - 1) % n + n) % n;
    return i + 1;
}

// The reference points into the constant table, so it stays valid after the call.
const BuildingLook& LookOf(int id) {
    return LOOKS[static_cast<size_t>(LandmarkOf(id) - 1)];
}

}  // namespace kerbside::city

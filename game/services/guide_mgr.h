#pragma once
// The tutorial's bookkeeping: which scripts the player has finished, stored under "GuideList" the
// moment one finishes. Scripts run whether or not they were finished before (a replayed level
// shows its tutorial again); only the record is kept. The step counter "GuideId" belongs to a
// chain of steps the game does not use today; it is read and kept as stored.
#include <vector>

#include "game/base/singleton.h"

namespace kerbside {

// The tutorial scripts, by the identifier their completion is stored under.
enum class GuideSingle : int {
    Level_1 = 101,
    Level_3 = 102,
    Level_31 = 103,
    Level_61 = 104,
    Level_63 = 105,
};

class GuideMgr : public Singleton<GuideMgr> {
public:
    // A stored list longer than this is damaged: it is cut to its first entries.
    static constexpr size_t MAX_LIST = 64;

    // Reads both keys.
    void Init();

    // The script was not finished yet.
    bool CanShowSingle(int id) const;
    // Records a finished script once (stored at once) and sends RefreshGuide.
    void UpgradeSingle(int id);
    bool CanShowGuide(int id) const { return id == m_id + 1; }
    bool IsOver(int id) const { return m_id >= id; }
    // Only the next step counts (stored at once, RefreshGuide sent).
    void UpgradeGuide(int id);

    int Id() const { return m_id; }
    const std::vector<int>& List() const { return m_list; }
    // A tutorial step is on screen (not stored).
    bool GuideUse = false;

private:
    int m_id = 0;
    std::vector<int> m_list;
};

}  // namespace kerbside

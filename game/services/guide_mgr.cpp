/*
 * Loads the tutorial progress from LocalSave and records each advance by changing the member,
 * saving it and then sending RefreshGuide, so listeners find the new state in place. Init must run
 * before the checks mean anything.
 */
#include "game/services/guide_mgr.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/base/send.h"
#include "game/data/local_save.h"

namespace kerbside {

void GuideMgr::Init() {
    m_id = LocalSave::GetInt(save_keys::GUIDE_ID_KEY, 0);
    m_list = LocalSave::GetList<int>(save_keys::GUIDE_LIST_KEY);
    if (m_list.size() > MAX_LIST) {
        engine::Log::ErrorF("GuideMgr: the stored list of {} finished scripts is cut to {}",
                            m_list.size(), MAX_LIST);
        // Only the copy in memory is cut; the stored list follows at the next UpgradeSingle.
        m_list.resize(MAX_LIST);
    }
    GuideUse = false;
}

bool GuideMgr::CanShowSingle(int id) const {
    return std::find(m_list.begin(), m_list.end(), id) == m_list.end();
}

void GuideMgr::UpgradeSingle(int id) {
    if (!CanShowSingle(id)) return;
    m_list.push_back(id);
    LocalSave::SetList(save_keys::GUIDE_LIST_KEY, m_list);
    Send::SendMsg(SendType::RefreshGuide);
}

void GuideMgr::UpgradeGuide(int id) {
    // With m_id at 3 only 4 passes; repeats and skipped steps are ignored.
    if (!CanShowGuide(id)) return;
    m_id = id;
    LocalSave::SetInt(save_keys::GUIDE_ID_KEY, m_id);
    Send::SendMsg(SendType::RefreshGuide);
}

}  // namespace kerbside

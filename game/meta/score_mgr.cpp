/*
 * Keeps the highest score reported; an equal or lower one changes nothing, while a higher one is
 * stored before ScoreChange and then TaskValueChange go out.
 */
#include "game/meta/score_mgr.h"

#include "game/base/send.h"
#include "game/data/local_save.h"

namespace kerbside {

void ScoreMgr::Init() {
    m_bestScore = LocalSave::GetIntIn(BEST_SCORE_KEY, 0, 0, limits::MAX_COUNT);
}

void ScoreMgr::ReportScore(int score) {
    if (score <= m_bestScore) return;
    int old = m_bestScore;
    m_bestScore = score;
    LocalSave::SetInt(BEST_SCORE_KEY, score);
    Send::SendMsg(SendType::ScoreChange, Args(old, score));
    Send::SendMsg(SendType::TaskValueChange, Args(score));
}

}  // namespace kerbside

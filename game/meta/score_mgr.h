#pragma once
// The best score of the framework. No window shows it; it is read at start-up and kept.
#include "game/base/singleton.h"

namespace kerbside {

class ScoreMgr : public Singleton<ScoreMgr> {
public:
    static constexpr char BEST_SCORE_KEY[] = "BestScore";

    void Init();
    int BestScore() const { return m_bestScore; }
    // Keeps the higher of the two; a new best is stored and sent as ScoreChange [old, new].
    void ReportScore(int score);

private:
    int m_bestScore = 0;
};

}  // namespace kerbside

#pragma once
// The player's grade of the framework. No window shows it; it is read at start-up and kept.
#include "game/base/singleton.h"

namespace kerbside {

class GradeMgr : public Singleton<GradeMgr> {
public:
    static constexpr char GRADE_KEY[] = "Grade";

    void Init();
    int Grade() const { return m_grade; }
    // Stores the grade and sends GradeChange [old, new].
    void SetGrade(int value);

private:
    int m_grade = 1;
};

}  // namespace kerbside

/*
 * Keeps the grade, 1 by default, and stores a new value before announcing it together with the old
 * one, even when both are equal.
 */
#include "game/meta/grade_mgr.h"

#include "game/base/send.h"
#include "game/data/local_save.h"

namespace kerbside {

void GradeMgr::Init() {
    m_grade = LocalSave::GetIntIn(GRADE_KEY, 1, 1, limits::MAX_COUNT);
}

void GradeMgr::SetGrade(int value) {
    int old = m_grade;
    m_grade = value;
    LocalSave::SetInt(GRADE_KEY, value);
    Send::SendMsg(SendType::GradeChange, Args(old, value));
}

}  // namespace kerbside

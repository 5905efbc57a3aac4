/*
 * Reads one task row and finds it by task id in the shared cacheMap.
 */
#include "game/data/ref_task.h"

namespace kerbside {

void RefTask::LoadByLine(const RowMap& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    taskId = GetInt("TaskId");
    taskType = GetEnum<TaskType>("TaskType");
    condition = GetInt("Condition");
}

const RefTask* RefTask::GetRef(int taskId) {
    // A hit points into the table's storage, so it must not be kept across a Clear.
    const RefTask* row = cacheMap.Find(taskId);
    if (!row) engine::Log::Error("error RefTask key:" + std::to_string(taskId));
    return row;
}

}  // namespace kerbside

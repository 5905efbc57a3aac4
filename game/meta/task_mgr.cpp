/*
 * Takes the task count from the table once, at Init.
 */
#include "game/meta/task_mgr.h"

#include "game/data/ref_task.h"

namespace kerbside {

void TaskMgr::Init() {
    taskCount = static_cast<int>(RefTask::cacheMap.Count());
}

}  // namespace kerbside

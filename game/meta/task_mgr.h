#pragma once
// The tasks of the framework. The game ships no task table, so there is nothing to track; the
// manager keeps its place in start-up and answers task counters with TaskValueChange.
#include "game/base/singleton.h"

namespace kerbside {

class TaskMgr : public Singleton<TaskMgr> {
public:
    void Init();
    // How many tasks the task table offers.
    int TaskCount() const { return taskCount; }

private:
    int taskCount = 0;
};

}  // namespace kerbside

#pragma once
// A task of the framework. The game ships no such table, so lookups find nothing.
#include <string>

#include "game/data/ref_base.h"

namespace kerbside {

class RefTask : public RefBase {
public:
    int taskId = 0;       // task identifier
    TaskType taskType{};  // what the task counts
    int condition = 0;    // amount that completes the task

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void LoadByLine(const RowMap& row, int lineNumber) override;

    // The row under the key, or nullptr (logged).
    static const RefTask* GetRef(int taskId);

    static inline RefTable<int, RefTask> cacheMap;
};

}  // namespace kerbside

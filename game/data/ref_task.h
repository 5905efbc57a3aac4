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

    // Defined after the class: the table's vector of rows needs the row type complete, which it
    // is not inside its own class (one compiler and library lets that pass, another does not).
    static RefTable<int, RefTask> cacheMap;
};

inline RefTable<int, RefTask> RefTask::cacheMap;

}  // namespace kerbside

#pragma once
// The warning and error lines of a game's log that no test expects. A normal run of the game logs
// none: the only warnings and errors are for what is wrong (and the game's own rule messages a
// test names), so a new one fails the run that shows it.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kerbside::test {

inline bool IsWarningOrError(const std::string& line) {
    return line.rfind("[error]", 0) == 0 || line.rfind("[warning]", 0) == 0;
}

// The lines of `log` that are warnings or errors and not in `expected`, in order.
inline std::vector<std::string> UnexpectedLogLines(const std::string& log,
                                                   const std::set<std::string>& expected) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (IsWarningOrError(line) && !expected.count(line)) out.push_back(line);
    return out;
}

}  // namespace kerbside::test

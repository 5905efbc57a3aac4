#pragma once
// SQLite files made for the first time (the save, the desktop store's book).
#include <string>

namespace engine {

// True when `path` names no file yet, or an empty one: the store opening it makes it now.
bool IsNewFile(const std::string& path);

// The first statement for a file made just now. It holds nothing yet, so its making (the switch
// to the write-ahead log, the tables) need not wait for the disk three times: a power cut in
// those milliseconds can only spoil a file with nothing in it. The store sets
// "PRAGMA synchronous=NORMAL" once its tables stand; every write after that is as safe as ever.
inline constexpr const char* NEW_FILE_SYNC = "PRAGMA synchronous=OFF";

}  // namespace engine

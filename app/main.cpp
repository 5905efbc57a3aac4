// kerbside: the game's executable.
#include "engine/core/log.h"

int main() {
    engine::Log::Info(" Launch Awake Begin......");
    return 0;
}

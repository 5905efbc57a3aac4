#pragma once
// The developer entry into a level's scene (`kerbside --level L[:S]`): after start-up it makes L
// the stored level and enters the level the way the play button does (the Battle state builds
// the model and the scene), then, for S above 1, passes the earlier sub-levels at once so that
// sub-level S is the one on the lot.
namespace kerbside {

// False (logged) when the level cannot be entered: a level below 1, a sub-level below 1, or no
// scene built for it. A sub-level beyond the level's last is logged and the last one is played.
bool OpenLevel(int level, int subLevel = 1);

}  // namespace kerbside

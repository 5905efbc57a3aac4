/*
 * Finds SDL_mixer at run time and fills a table of function pointers that callers use in place of
 * linked functions. Mixer runs Load once and hands out the table only if the library and every
 * listed symbol were found, so a caller holding a non-null result needs no check per function.
 */
#include "engine/audio/mixer_library.h"

#include <dlfcn.h>

#include "engine/core/log.h"

namespace engine::audio_detail {
namespace {

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
    // dlsym returns an untyped address; F, deduced from the table's field, supplies the signature
    // to cast to.
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function) Log::WarningF("Audio: SDL_mixer has no {}", name);
    return function != nullptr;
}

bool Load(MixerLibrary& m) {
    void* library = nullptr;
    // The versioned runtime name is tried first, then the plain name.
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}) {
        library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (library) break;
    }
    if (!library) {
        Log::WarningF("Audio: SDL_mixer does not load ({}); playing nothing", dlerror());
        return false;
    }
    // The library stays loaded for the rest of the run: its decoders may hold threads and
    // callbacks that outlive a closed device.
    return Resolve(library, "Mix_Init", m.Init) && Resolve(library, "Mix_Quit", m.Quit) &&
           Resolve(library, "Mix_OpenAudio", m.OpenAudio) &&
           Resolve(library, "Mix_CloseAudio", m.CloseAudio) &&
           Resolve(library, "Mix_QuerySpec", m.QuerySpec) &&
           Resolve(library, "Mix_AllocateChannels", m.AllocateChannels) &&
           Resolve(library, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
           Resolve(library, "Mix_QuickLoad_RAW", m.QuickLoad_RAW) &&
           Resolve(library, "Mix_FreeChunk", m.FreeChunk) &&
           Resolve(library, "Mix_Volume", m.Volume) &&
           Resolve(library, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
           Resolve(library, "Mix_HaltChannel", m.HaltChannel) &&
           Resolve(library, "Mix_Playing", m.Playing);
}

}  // namespace

// The static initialiser runs once, so a failure is remembered too: later calls return null
// without another attempt.
const MixerLibrary* Mixer() {
    static MixerLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace engine::audio_detail

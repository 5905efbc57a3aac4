#pragma once
// Internal to engine/audio: SDL_mixer, loaded when the sound device opens rather than linked.
//
// SDL_mixer brings its decoders with it (FLAC, MP3, Opus, Vorbis, MOD, MIDI with a synthesiser and
// what that needs in turn: about forty of the game's shared libraries), and only sound needs any
// of them. Linked, every start loads them all before the first line of the game runs, headless
// runs and tests included; loaded here, only a game that opens a sound device pays, when it does.
#include <SDL.h>
#include <SDL_mixer.h>

namespace engine::audio_detail {

// The SDL_mixer calls the SDL backend makes.
struct MixerLibrary {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*CloseAudio)();
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
    int (*AllocateChannels)(int channels);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
    Mix_Chunk* (*QuickLoad_RAW)(Uint8* memory, Uint32 length);
    void (*FreeChunk)(Mix_Chunk* chunk);
    int (*Volume)(int channel, int volume);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*HaltChannel)(int channel);
    int (*Playing)(int channel);
};

// The library, loaded on the first call; null (the reason logged once) when it cannot be.
const MixerLibrary* Mixer();

}  // namespace engine::audio_detail

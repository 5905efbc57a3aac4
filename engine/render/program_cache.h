#pragma once
// Internal to the GLES backend: building shader programs, and keeping the linked ones between
// runs so a second start does not compile them again.
//
// A kept program is the driver's own binary (glGetProgramBinary, core in GLES 3.0), in a file of
// the game's data folder named after a hash of the driver's vendor, renderer and version strings
// and of the program's sources: another driver, another driver version or a changed shader finds
// no file of its own and compiles. The file is outside input like any other: its header, its size
// and its hash are checked, and when anything is off, or the driver refuses the binary, the
// program is compiled from its sources and kept anew. A driver without binary formats (Mesa with
// its shader cache off has none) simply compiles every time.
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

namespace engine::gles {

class ProgramCache {
public:
    // The folder to keep binaries in (made on the first store); empty: nothing is kept.
    void SetFolder(std::string folder);
    // A linked program of the sources: from a kept binary when the driver takes it, else
    // compiled, linked and kept. 0 (the reason logged) when the sources do not build.
    GLuint Build(const char* vertex, const char* fragment, const char* name);

    int Loaded() const { return loaded; }      // programs taken from a kept binary
    int Compiled() const { return compiled; }  // programs compiled from their sources

private:
    uint64_t KeyOf(const char* vertex, const char* fragment) const;
    std::string FileOf(const char* name, uint64_t key) const;
    GLuint Load(const std::string& file, uint64_t key, const char* name);
    void Store(GLuint program, const std::string& file, uint64_t key, const char* name);

    std::string folder;
    bool warnedStore = false;
    int loaded = 0, compiled = 0;
};

}  // namespace engine::gles

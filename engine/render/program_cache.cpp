/*
 * Builds GL programs from vertex and fragment source, keeping the driver's linked binary on disk
 * so that later runs can skip compiling. Build is the way in: it derives a key and a file path,
 * tries Load, and on a miss compiles, links and hands the result to Store. A failed load or store
 * costs only time, since the program then comes from source. The calls go straight to GL, so a
 * context must be current.
 */
#include "engine/render/program_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"

namespace engine::gles {
namespace {

namespace fs = std::filesystem;

constexpr char MAGIC[4] = {'K', 'S', 'P', 'B'};
// Raise this when Header or the meaning of its fields changes: Load then refuses older files, and
// Build compiles and writes over them under the same name.
constexpr uint32_t FILE_VERSION = 1;
// Far beyond any program of ours (a few tens of KB): a bigger file is damage, not a program.
constexpr uint32_t MAX_BINARY_BYTES = 4u << 20;

// The header of a kept binary: magic, file version, the driver's format, the binary's length,
// and the key it was kept under.
struct Header {
    // The struct is copied to and from disk as raw memory, in native byte order. The four 4-byte
    // fields fill 16 bytes, so the 8-byte key follows without padding, 24 bytes in all.
    char magic[4];
    uint32_t version;
    uint32_t format;
    uint32_t length;
    uint64_t key;
};

GLuint CompileShader(GLenum type, const char* source, const char* name) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed and offered one byte short, so the text is terminated even if the driver writes
        // nothing.
        char log[2048] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        Log::ErrorF("Render: shader {} does not compile: {}", name, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint CompileAndLink(const char* vertex, const char* fragment, const char* name,
                      bool retrievable) {
    // Both stages are compiled before either is checked, so one run logs the errors of both. The
    // local `fs` hides the namespace alias here.
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    // The hint only counts for a link that comes after it.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        Log::ErrorF("Render: program {} does not link: {}", name, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

uint64_t Fnv1a(uint64_t hash, const char* text) {
    // Each text ends with its terminating zero, so ("ab", "c") and ("a", "bc") differ.
    for (const char* c = text ? text : "";; ++c) {
        hash = (hash ^ uint8_t(*c)) * 1099511628211ull;
        if (*c == '\0') return hash;
    }
}

const char* GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool DriverKeepsBinaries() {
    // Stays 0 if the query fails, which reads as no support. GL ES allows a driver to offer no
    // formats at all.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace

void ProgramCache::SetFolder(std::string path) {
    folder = std::move(path);
}

uint64_t ProgramCache::KeyOf(const char* vertex, const char* fragment) const {
    // The driver's strings are hashed with the sources, so a driver update or an edited shader
    // leads to a different file name instead of a stale binary.
    uint64_t hash = 14695981039346656037ull;
    for (const char* part :
         {GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION), vertex, fragment})
        hash = Fnv1a(hash, part);
    return hash;
}

std::string ProgramCache::FileOf(const char* name, uint64_t key) const {
    // Sixteen digits and the terminating zero. Key 255 under the name "sky" gives
    // "sky-00000000000000ff.bin".
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return (fs::path(folder) / (std::string(name) + "-" + hex + ".bin")).string();
}

GLuint ProgramCache::Build(const char* vertex, const char* fragment, const char* name) {
    const bool keep = !folder.empty() && DriverKeepsBinaries();
    if (!keep) {
        // Counts attempts, including those that fail to compile, whereas `loaded` counts successes
        // only.
        compiled++;
        return CompileAndLink(vertex, fragment, name, false);
    }
    const uint64_t key = KeyOf(vertex, fragment);
    const std::string file = FileOf(name, key);
    if (GLuint program = Load(file, key, name)) {
        loaded++;
        return program;
    }
    GLuint program = CompileAndLink(vertex, fragment, name, true);
    compiled++;
    if (program) Store(program, file, key, name);
    return program;
}

GLuint ProgramCache::Load(const std::string& file, uint64_t key, const char* name) {
    std::error_code ec;
    // No file is the normal case on a first run, so it passes without a warning.
    if (!fs::is_regular_file(file, ec)) return 0;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec || size < sizeof(Header) || size > sizeof(Header) + MAX_BINARY_BYTES) {
        Log::WarningF("Render: the kept program {} has a wrong size; compiling it", file);
        return 0;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Header h{};
    // Catches a short read or a file that changed after it was measured, and guarantees a whole
    // header for the copy below.
    if (bytes.size() != size) return 0;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, MAGIC, 4) != 0 || h.version != FILE_VERSION || h.key != key ||
        h.length != bytes.size() - sizeof h) {
        Log::WarningF("Render: the kept program {} is not one of ours; compiling it", file);
        return 0;
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, GLenum(h.format), bytes.data() + sizeof h, GLsizei(h.length));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A driver may refuse its own old binaries (an update); that is no error of the file.
        Log::InfoF("Render: the driver refused the kept program {}; compiling it", name);
        glDeleteProgram(program);
        // Empties the error queue, so a refused binary is not blamed on a later GL call.
        while (glGetError() != GL_NO_ERROR) {
        }
        return 0;
    }
    return program;
}

void ProgramCache::Store(GLuint program, const std::string& file, uint64_t key, const char* name) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // The same limit as in Load; a larger file would be written only to be refused on every run.
    if (length <= 0 || uint32_t(length) > MAX_BINARY_BYTES) return;
    std::vector<char> bytes(sizeof(Header) + size_t(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
    if (written <= 0) return;
    Header h{};
    std::memcpy(h.magic, MAGIC, 4);
    h.version = FILE_VERSION;
    h.format = format;
    h.length = uint32_t(written);
    h.key = key;
    std::memcpy(bytes.data(), &h, sizeof h);
    // The driver may write less than it announced. With 1000 announced and 900 written, the file
    // is 924 bytes, matching the length check in Load.
    bytes.resize(sizeof(Header) + size_t(written));
    // Beside the file, then renamed over it: a run killed while writing leaves no torn binary.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string temporary = file + ".part";
    {
        // The block closes the stream, flushing it before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temporary, file, ec);
    if (ec) {
        // Reuses `ec`, as the failure is already known. The warning appears once per cache, and
        // the caller's program stays usable.
        fs::remove(temporary, ec);
        if (!warnedStore)
            Log::WarningF("Render: cannot keep program {} in {}; it compiles again next time", name,
                          folder);
        warnedStore = true;
    }
}

}  // namespace engine::gles

// Linked shader programs kept between runs: the second build of a program loads the driver's
// binary; a damaged, foreign or refused file is compiled over and kept anew; no folder (or a
// driver without binary formats) compiles every time.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/render/program_cache.h"
#include "render_test_support.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

const char* const VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";
const char* const FRAGMENT = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlRenderer()) GTEST_SKIP() << "no GLES 3.0 context on this machine";
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        keeps = formats > 0;
        dir = fs::temp_directory_path() / ("kerbside-programs-" + std::to_string(getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A program from a fresh cache on the folder, as the next start would build it.
    GLuint Build(gles::ProgramCache& cache, const char* fragment = FRAGMENT) {
        cache.SetFolder(dir.string());
        GLuint program = cache.Build(VERTEX, fragment, "probe");
        EXPECT_NE(program, 0u);
        if (program) {
            EXPECT_GE(glGetUniformLocation(program, "uColor"), 0) << "a working program";
        }
        return program;
    }
    fs::path KeptFile() const {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".bin") return e.path();
        return {};
    }
    bool keeps = false;
    fs::path dir;
};

TEST_F(ProgramCacheTest, TheSecondStartLoadsWhatTheFirstKept) {
    if (!keeps) GTEST_SKIP() << "this driver keeps no program binaries";
    gles::ProgramCache first, second;
    glDeleteProgram(Build(first));
    EXPECT_EQ(first.Compiled(), 1);
    ASSERT_FALSE(KeptFile().empty());
    glDeleteProgram(Build(second));
    EXPECT_EQ(second.Loaded(), 1);
    EXPECT_EQ(second.Compiled(), 0);
    // Changed sources are another program: compiled, and kept beside the first.
    const char* other = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor * 0.5; }
)";
    gles::ProgramCache third;
    glDeleteProgram(Build(third, other));
    EXPECT_EQ(third.Compiled(), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(ProgramCacheTest, ADamagedOrRefusedFileIsCompiledOverAndKeptAnew) {
    if (!keeps) GTEST_SKIP() << "this driver keeps no program binaries";
    gles::ProgramCache first;
    glDeleteProgram(Build(first));
    const fs::path file = KeptFile();
    const uintmax_t size = fs::file_size(file);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    } damages[] = {
        {"cut short", [&] { fs::resize_file(file, 10); }},
        {"another file's header",
         [&] { std::ofstream(file, std::ios::binary) << std::string(size_t(size), 'X'); }},
        {"a binary the driver refuses",
         [&] {
             // Keep the header, ruin the driver's bytes.
             std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(24);
             for (uintmax_t i = 24; i < size; ++i) f.put(char(0x5A));
         }},
    };
    for (const Damage& d : damages) {
        d.apply();
        gles::ProgramCache next;
        LogCapture log;
        glDeleteProgram(Build(next));
        EXPECT_EQ(next.Compiled(), 1) << d.what;
        EXPECT_EQ(log.CountOf(LogLevel::Error), 0) << d.what;
        // Kept anew: the start after it loads again.
        gles::ProgramCache after;
        glDeleteProgram(Build(after));
        EXPECT_EQ(after.Loaded(), 1) << d.what;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST_F(ProgramCacheTest, WithoutAFolderEveryStartCompiles) {
    gles::ProgramCache cache;
    GLuint program = cache.Build(VERTEX, FRAGMENT, "probe");
    EXPECT_NE(program, 0u);
    glDeleteProgram(program);
    EXPECT_EQ(cache.Compiled(), 1);
    EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
}  // namespace engine::testing

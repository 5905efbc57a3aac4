// bareframe: the least a program can do to show a first frame with GLES 3.0 through SDL, to
// measure the game's first frame against (bench/bench_first_frame). The window asks for what the
// game's window asks for (540x960, RGBA8, 24-bit depth, double buffered); one program of one
// vertex and one fragment shader draws one triangle, the frame is read back and the program exits.
//   SDL_VIDEODRIVER=offscreen build/<dir>/tools/bareframe/bareframe [--window WxH]
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";

const char* const FRAGMENT = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.95, 0.6, 0.2, 1.0); }
)";

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

int Fail(const char* what) {
    std::fprintf(stderr, "bareframe: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--window") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            return Fail("--window takes WxH");
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return Fail("window size");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("bareframe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return Fail("window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return Fail("GLES 3.0 context");

    GLuint vs = Compile(GL_VERTEX_SHADER, VERTEX), fs = Compile(GL_FRAGMENT_SHADER, FRAGMENT);
    if (!vs || !fs) return Fail("shader");
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return Fail("link");

    const float triangle[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.f, 0.8f};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.4f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_SwapWindow(window);
    // The middle of the triangle must be its colour: a frame that was not drawn is no floor.
    const unsigned char* centre =
        &pixels[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
    const bool drawn = glGetError() == GL_NO_ERROR && centre[0] > 200 && centre[2] < 100;

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (!drawn) {
        std::fputs("bareframe: the triangle is not in the frame\n", stderr);
        return 1;
    }
    return 0;
}

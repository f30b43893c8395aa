// What one full-screen layer costs the software rasteriser, away from the game: clears, then
// draws LAYERS full-screen triangles a frame and prints the time a frame.
//   g++ -O2 scripts/fill_probe.cpp -o /tmp/fill_probe $(pkg-config --cflags --libs sdl2 epoxy)
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24" /tmp/fill_probe KIND LAYERS
// KIND: clear, flat, depth, blend (flat colour with that state), varying (three interpolated
// floats, depth tested), textured (a 128x128 mipmapped RGBA texture array, depth tested).
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A failed compile prints the driver's log and ends the program with status 1, so callers can
// attach the returned shader without checking it.
GLuint Shader(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "%s\n", log);
    std::exit(1);
  }
  return s;
}

// One triangle covers the whole screen: its long edge runs along x + y = 2 and just touches the
// corner (1, 1). The corners come from gl_VertexID, so no vertex buffer is needed. Every layer
// lies at the same depth, 0.5.
const char* kVertex =
    "#version 330\nconst vec2 p[3] = vec2[](vec2(-1, -1), vec2(3, -1), vec2(-1, 3));\nout vec3 v;\n"
    "void main() { gl_Position = vec4(p[gl_VertexID], 0.5, 1); v = vec3(p[gl_VertexID], 0.3); }\n";
const char* kFlat = "#version 330\nin vec3 v;\nout vec4 o;\nvoid main() { o = vec4(0.2, 0.4, 0.6, 0.5); }\n";
const char* kVarying = "#version 330\nin vec3 v;\nout vec4 o;\nvoid main() { o = vec4(v * 0.5 + 0.5, 0.5); }\n";
// On screen v.xy * 4 runs from -4 to 4, so the texture repeats eight times each way. uT is never
// set and keeps its default, unit 0, where the array is bound.
const char* kTextured =
    "#version 330\nin vec3 v;\nout vec4 o;\nuniform sampler2DArray uT;\n"
    "void main() { vec3 c = texture(uT, vec3(v.xy * 4.0, 1.0)).rgb * 2.0;"
    " o = vec4(mix(c, vec3(0.7), clamp(v.z, 0.0, 1.0)), 1.0); }\n";

}  // namespace

int main(int argc, char** argv) {
  const char* kind = argc > 1 ? argv[1] : "flat";
  int layers = argc > 2 ? std::atoi(argv[2]) : 1;
  SDL_Init(SDL_INIT_VIDEO);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("fill", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
  if (!window || !SDL_GL_CreateContext(window)) {
    std::fprintf(stderr, "no GL window: %s\n", SDL_GetError());
    return 1;
  }
  // Without this a swap could wait for the display, and the wait would hide the cost of the
  // layers.
  SDL_GL_SetSwapInterval(0);
  bool textured = !std::strcmp(kind, "textured"), varying = !std::strcmp(kind, "varying");
  GLuint program = glCreateProgram();
  glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Shader(GL_FRAGMENT_SHADER, textured ? kTextured : varying ? kVarying : kFlat));
  glLinkProgram(program);
  // A core profile refuses to draw without a bound vertex array, even when the shader reads no
  // attributes.
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glUseProgram(program);
  if (textured || varying || !std::strcmp(kind, "depth")) {
    glEnable(GL_DEPTH_TEST);
    // The layers share one depth, so under the default GL_LESS those after the first would be
    // rejected instead of shaded.
    glDepthFunc(GL_LEQUAL);
  }
  if (!std::strcmp(kind, "blend")) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (textured) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D_ARRAY, t);
    int level = 0;
    // Room for the largest level: 128 x 128 texels, 4 bytes each, 4 array layers. Smaller levels
    // read only the front of it.
    std::vector<unsigned char> px(128 * 128 * 4 * 4);
    for (int side = 128; side >= 1; side /= 2, ++level) {
      for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(std::rand());
      glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, side, side, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    // Sides 128 down to 1 fill levels 0 to 7 and leave level at 8, so the last valid one is 7.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, level - 1);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  const int warm = 30, frames = 300;
  Uint64 start = 0;
  for (int f = 0; f < warm + frames; ++f) {
    if (f == warm) {
      // Drains the warm-up frames' queued work, so that none of it falls inside the timed part.
      glFinish();
      start = SDL_GetPerformanceCounter();
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (std::strcmp(kind, "clear"))
      for (int l = 0; l < layers; ++l) glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
  }
  glFinish();
  // Ticks over frequency give seconds: 1.5 s for 300 frames prints as 5.00 ms.
  double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency() / frames;
  std::printf("%s x%d: %.2f ms a frame\n", kind, layers, ms);
  return 0;
}

#include "engine/window/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderWarmup.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Background.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/ImGuiGl.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/RasterThreadPlacement.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"

namespace sr {

// [1] The pieces, and the subsystem that draws.

struct GameWindow::Impl {
  struct RenderHook : Subsystem {
    Impl* owner = nullptr;
    // Starts at -1 so that no frame counts as a loading frame before the first scene load.
    long long loadedInFrame = -1;
    // The frame that builds a new scene shows the old picture a moment longer: building and a
    // first draw together made the longest frame of a scene change. It uploads the new
    // scene's meshes instead, which would otherwise lengthen that first draw.
    void AfterSceneLoad() override { loadedInFrame = Time::frameCount(); }
    void Render() override {
      if (loadedInFrame == Time::frameCount()) return owner->PrepareScene();
      owner->RenderFrame(true);
    }
  };

  WindowOptions options;
  // True until OpenGraphics has finished, so a window that is only half open is treated like no
  // window.
  bool headless = true;
  bool closeRequested = false;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  // Set as soon as SDL's video part is up, so CloseWindow knows whether there is anything to shut
  // down there.
  bool videoInit = false;
  // In real pixels, which on a high-DPI display are more than the window's size in screen
  // coordinates.
  int drawableW = 1280, drawableH = 720;
  bool textInputOn = false;

  InputSystem input;
  UiSystem ui;
  SdlInput sdl;
  AudioMixer audio;
  bool audioOpen = false;
  RenderHook renderHook;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderWarmup> warmup;  // until it has run, a pass a frame from the second shown
  // A driver without a shader cache compiles each pass for 20-70 ms on every start, more than a
  // frame may take: its warm-up waits for the first scene change, whose frame draws nothing.
  bool warmOnSceneChange = false;
  // Counts only frames that were swapped to the screen, not redraws for Capture.
  int framesShown = 0;
  std::unique_ptr<UiContext> uiContext;
  std::unique_ptr<UiPainter> painter;
  std::unique_ptr<ImGuiGl> uiGl;
  // Not owned. Set by AddTo and used once more by the destructor, so the runtime has to outlive
  // the window.
  Runtime* runtime = nullptr;

  bool screenshotRequested = false;
  bool overlay = false;
  std::string notice;
  float noticeInset = 0;  // canvas pixels
  // lastFrame is the moment WaitNextFrame last returned, lastPresent the moment the last swap
  // finished.
  Uint64 lastFrame = 0, lastPresent = 0;
  // A ring of the last 60 times between presents, for the overlay.
  float frameMs[60] = {};
  int frameIndex = 0;
  std::vector<Phase> phases;
  Uint64 phaseStart = 0;
  double renderMs = 0;

  // The hook keeps a plain pointer back to this object, so an Impl must stay at one address;
  // GameWindow holds it through a unique_ptr for its whole life.
  Impl() : ui(InputState::Get()) { renderHook.owner = this; }
  ~Impl();
  bool OpenWindow(std::string& message);
  bool OpenGraphics(std::string& message);
  void CloseWindow();
  void Pump(InputState& state);
  bool WindowEvent(const SDL_Event& e);
  void UpdateDrawableSize();
  void RenderFrame(bool present);
  void PrepareScene();
  void RenderScene(int w, int h);
  void RenderUi(int w, int h);
  void DrawOverlay(ImDrawList& dl);
  void DrawNotice(ImDrawList& dl, int w);
  void SaveF12();
  void Mark(const char* name);
};

// Records the time since the previous mark, then restarts the clock, so the phases add up to the
// whole opening without gaps. Only the pointer to the name is kept: pass a string literal.
void GameWindow::Impl::Mark(const char* name) {
  Uint64 now = SDL_GetPerformanceCounter();
  phases.push_back({name, 1000.0 * static_cast<double>(now - phaseStart) / SDL_GetPerformanceFrequency()});
  phaseStart = now;
}

// The runtime holds the addresses of these four members, so they are taken out of it before
// anything is closed or destroyed.
GameWindow::Impl::~Impl() {
  if (runtime) {
    for (Subsystem* s : std::initializer_list<Subsystem*>{&input, &ui, &audio, &renderHook}) runtime->RemoveSubsystem(s);
  }
  audio.Close();
  CloseWindow();
}

// [2] Opening and closing.

bool GameWindow::Impl::OpenWindow(std::string& message) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    message = std::string("no display (") + SDL_GetError() + ")";
    return false;
  }
  videoInit = true;
  Mark("video init");
  // Without a display SDL falls back to drawing off screen, which a player would never see;
  // only an explicit SDL_VIDEODRIVER=offscreen (pictures without X) is taken as meant.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // Asked for offscreen and got offscreen: go on. Got offscreen without asking: refuse. The dummy
  // driver is refused even when asked for, as it can show nothing.
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked && driver == "offscreen")) {
    message = "no display (SDL found only its '" + driver + "' video driver)";
    CloseWindow();
    return false;
  }
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // we turn the mouse into a finger ourselves
  // SDL reads these attributes when the window and context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            std::max(64, options.width), std::max(64, options.height), flags);
  if (!window) {
    message = std::string("no display (") + SDL_GetError() + ")";
    CloseWindow();
    return false;
  }
  gl = SDL_GL_CreateContext(window);
  if (!gl) {
    // Phones offer OpenGL ES 3.0; the shaders are written for both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    gl = SDL_GL_CreateContext(window);
  }
  if (!gl) {
    message = std::string("no OpenGL 3.3 (") + SDL_GetError() + ")";
    CloseWindow();
    return false;
  }
  SDL_GL_MakeCurrent(window, gl);
  // Applies to the current context, so it must come after SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  Mark("window and GL context");
  return OpenGraphics(message);
}

bool GameWindow::Impl::OpenGraphics(std::string& message) {
  const char* driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  RasterThreadPlacement::Spread(driver ? driver : "");
  renderer = std::make_unique<Renderer>();
  renderer->SetFlushEarly(RasterThreadPlacement::EarlyFlushPays(driver ? driver : ""));
  warmup = std::make_unique<RenderWarmup>();
  warmOnSceneChange = !ProgramBinaryCache::DriverKeepsBinaries();
  if (warmOnSceneChange)
    Log::Write("the GL driver keeps no program binaries (its shader cache is off): every start compiles the "
               "shaders, and the race passes are warmed at the first scene change");
  if (!uiContext) uiContext = std::make_unique<UiContext>();
  painter = std::make_unique<UiPainter>(uiContext->fonts());
  uiGl = std::make_unique<ImGuiGl>();
  std::string err;
  Mark("UI fonts");
  bool ok = renderer->Init(err);
  Mark("renderer shaders");
  if (ok) ok = uiGl->Init(*uiContext, err);
  Mark("UI renderer");
  if (!ok) {
    message = "renderer: " + err;
    CloseWindow();
    return false;
  }
  if (uiContext->fonts().usingFallback()) Log::Write("DejaVu Sans not found: using the built-in font");
  SDL_StopTextInput();  // the on-screen keyboard only comes up for a focused text field
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_InitSubSystem(SDL_INIT_SENSOR);
  sdl.OpenDevices();
  UpdateDrawableSize();
  headless = false;
  lastFrame = lastPresent = SDL_GetPerformanceCounter();
  return true;
}

// Undoes an opening from any stage: each handle is tested, released and cleared, so a second call
// finds nothing to do. The context is made current first and deleted after the drawing objects,
// because GL objects can only be freed while their context is there.
void GameWindow::Impl::CloseWindow() {
  if (gl && window) SDL_GL_MakeCurrent(window, gl);
  uiGl.reset();
  painter.reset();
  uiContext.reset();
  warmup.reset();
  renderer.reset();
  if (gl) SDL_GL_DeleteContext(gl);
  gl = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (videoInit) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  videoInit = false;
  headless = true;
}

// [3] Events.

void GameWindow::Impl::UpdateDrawableSize() {
  // Without a window the Screen keeps the size that Resize gave it.
  if (!window) return;
  SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
  Screen::SetPixelSize(drawableW, drawableH);
}

void GameWindow::Impl::Pump(InputState& state) {
  int winW = 1, winH = 1;
  SDL_GetWindowSize(window, &winW, &winH);
  UpdateDrawableSize();
  // Turns mouse positions from window coordinates into canvas units. A window 1280 wide with 2560
  // pixels across has 2 pixels per unit; at a Screen scale of 2 the factor is 2 / 2 = 1. The max
  // keeps a zero width from dividing.
  float toCanvas = (static_cast<float>(drawableW) / std::max(1, winW)) / Screen::scale();
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!WindowEvent(e)) sdl.Translate(e, toCanvas, state);
  sdl.PollDevices(state);
  // SDL is told only when the wish changes, not every frame, so the on-screen keyboard is not
  // asked for again and again.
  bool wantText = ui.wantsTextInput();
  if (wantText != textInputOn) {
    if (wantText) SDL_StartTextInput();
    else SDL_StopTextInput();
    textInputOn = wantText;
  }
}

// True when the window itself handled the event.
bool GameWindow::Impl::WindowEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    closeRequested = true;
    if (Runtime* rt = Runtime::Current()) rt->RequestQuit();
    return true;
  }
  if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateDrawableSize();
    // Key releases go to whichever window has the focus, so a key held while switching away would
    // otherwise stay pressed in the game.
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) InputState::Get().ReleaseAll();
    return true;
  }
  // Releases also pass through here to SdlInput, even for the function keys whose presses are
  // handled below.
  if (e.type != SDL_KEYDOWN) return false;
  SDL_Scancode sc = e.key.keysym.scancode;
  bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
  if (sc == SDL_SCANCODE_F11 || (alt && sc == SDL_SCANCODE_RETURN)) {
    // Holding the key sends repeats; they are swallowed without flipping the mode back and forth.
    if (!e.key.repeat) {
      bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return true;
  }
  if (sc == SDL_SCANCODE_F12) {
    screenshotRequested = !e.key.repeat;
    return true;
  }
  if (sc == SDL_SCANCODE_F3) {
    if (!e.key.repeat) overlay = !overlay;
    return true;
  }
  return false;
}

// [4] Drawing a frame.

void GameWindow::Impl::PrepareScene() {
  Runtime* rt = Runtime::Current();
  Scene* scene = rt ? rt->activeScene() : nullptr;
  if (headless || !gl || !scene) return;
  SDL_GL_MakeCurrent(window, gl);
  if (warmup && warmOnSceneChange) {
    warmup->Finish(*renderer);
    warmup.reset();
  }
  renderer->Prepare(scene->roots());
}

void GameWindow::Impl::RenderScene(int w, int h) {
  static const std::vector<std::unique_ptr<SceneObject>> none;
  Runtime* rt = Runtime::Current();
  Scene* scene = rt ? rt->activeScene() : nullptr;
  const auto& roots = scene ? scene->roots() : none;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Not on the first frame: that one is the start-up the player waits for.
  if (warmup && !warmOnSceneChange && framesShown >= 1 && warmup->Step(*renderer)) warmup.reset();
  renderer->Render(roots, w, h);
}

void GameWindow::Impl::RenderUi(int w, int h) {
  ui.Layout();
  Uint64 now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(now - lastFrame) / SDL_GetPerformanceFrequency();
  uiContext->BeginFrame(static_cast<float>(w), static_cast<float>(h), dt);
  ImDrawList& dl = *uiContext->drawList();
  UiPaintState st;
  st.scale = Screen::scale();
  st.time = Time::unscaledTime();
  st.focus = ui.focused();
  st.focusVisible = ui.focusVisible();
  st.textScale = ProgressStore::GetInt("LargeText") == 1 ? 1.3f : 1.f;
  painter->Paint(ui.layout(), dl, st);
  // These go into the same draw list after the UI, and later entries cover earlier ones, so the
  // notice ends up on top.
  if (overlay) DrawOverlay(dl);
  if (!notice.empty()) DrawNotice(dl, w);
  uiGl->Draw(*uiContext->EndFrame());
}

void GameWindow::Impl::DrawOverlay(ImDrawList& dl) {
  float sum = 0, worst = 0;
  for (float ms : frameMs) {
    sum += ms;
    worst = std::max(worst, ms);
  }
  // Milliseconds per frame become frames per second as 1000 / avg: 20 ms gives 50. The zero test
  // below covers the time before the first present.
  float avg = sum / 60;
  char line[160];
  const RenderStats& s = renderer->stats();
  std::snprintf(line, sizeof line, "%.1f ms (worst %.1f)  %.0f fps  |  %d draws  %d/%d meshes  quality %d",
                avg, worst, avg > 0 ? 1000 / avg : 0.f, s.drawCalls, s.drawn, s.items, Quality::level());
  float k = Screen::scale();
  dl.AddRectFilled(ImVec2(8 * k, 8 * k), ImVec2(700 * k, 44 * k), IM_COL32(0, 0, 0, 150), 8 * k);
  painter->Text(dl, line, {18 * k, 8 * k}, {700 * k, 44 * k}, 20 * k, {0.6f, 1, 0.6f, 1}, 0, 1, false, false, false);
}

NoticeStrip NoticeStripBelow(float topInset) {
  const float top = topInset > 0 ? topInset + 2 : 4;
  return {top, top + 28};
}

// Above every scene's UI, so no panel can hide it.
void GameWindow::Impl::DrawNotice(ImDrawList& dl, int w) {
  float k = Screen::scale();
  const NoticeStrip strip = NoticeStripBelow(noticeInset);
  const float half = std::min(440 * k, w * 0.5f - 4 * k);
  Vec2 mn{w * 0.5f - half, strip.top * k}, mx{w * 0.5f + half, strip.bottom * k};
  dl.AddRectFilled(ImVec2(mn.x, mn.y), ImVec2(mx.x, mx.y), IM_COL32(120, 16, 16, 220), 8 * k);
  painter->Text(dl, notice, mn, mx, 18 * k, {1, 1, 1, 1}, 1, 1, true, false, false);
}

void GameWindow::Impl::RenderFrame(bool present) {
  if (headless || !gl) return;
  Uint64 start = SDL_GetPerformanceCounter();
  SDL_GL_MakeCurrent(window, gl);
  UpdateDrawableSize();
  int w = drawableW, h = drawableH;
  RenderScene(w, h);
  if (renderer->flushEarly()) glFlush();  // the scene is rasterised while the UI is binned
  RenderUi(w, h);
  // Capture stops here, with the picture left in the back buffer and the timings untouched.
  if (!present) return;
  // Has to happen before the swap, after which the back buffer's contents are undefined.
  if (screenshotRequested) {
    screenshotRequested = false;
    SaveF12();
  }
  SDL_GL_SwapWindow(window);
  ++framesShown;
  Uint64 now = SDL_GetPerformanceCounter();
  // Includes the swap, so with vsync it can contain the wait for the display.
  renderMs = 1000.0 * static_cast<double>(now - start) / SDL_GetPerformanceFrequency();
  frameMs[frameIndex++ % 60] = 1000.f * static_cast<float>(now - lastPresent) / SDL_GetPerformanceFrequency();
  lastPresent = now;
}

void GameWindow::Impl::SaveF12() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = GameWindow::DataFolder();
  // The error code version does not throw. If the folder cannot be made, writing the PNG fails and
  // that is logged.
  fs::create_directories(dir, ec);
  char stamp[32];
  std::time_t t = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
  fs::path path = dir / (std::string("screenshot-") + stamp + ".png");
  // The stamp is only exact to the second, so a second picture within it gets "-2" before ".png",
  // the next "-3".
  for (int n = 2; fs::exists(path); ++n) path = dir / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
  std::string err;
  if (WritePng(ReadFramebuffer(drawableW, drawableH), path.string(), err)) Log::Write("screenshot saved to " + path.string());
  else Log::Write("screenshot failed: " + err);
}

// [5] The façade.

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the full Impl to destroy it, and the header only
// declares it.
GameWindow::~GameWindow() = default;

bool GameWindow::Create(const WindowOptions& options, std::string& message) {
  if (impl_->window) return true;  // one window per game: a second call changes nothing
  impl_->options = options;
  if (options.headless) return true;
  impl_->phases.clear();
  impl_->phaseStart = SDL_GetPerformanceCounter();
  // The font atlas and the sound clips are made on worker threads while SDL and the driver open
  // the window: the first frame then waits on whichever of them is slowest, not on their sum.
  impl_->uiContext = std::make_unique<UiContext>();
  auto clips = StartBackground([] { ClipLibrary::Get(); });
  if (!impl_->OpenWindow(message)) return false;
  impl_->input.SetEventPump([this](InputState& s) { impl_->Pump(s); });
  std::string audioError;
  impl_->audioOpen = impl_->audio.Open(audioError);
  if (!impl_->audioOpen) {
    Log::Write(audioError + "; the game runs silent");
    // Nothing can play them: 1.9 MB of samples would only take memory.
    clips.wait();
    if (!AudioMixer::Current()) ClipLibrary::Release();
  }
  impl_->Mark("audio");
  return true;
}

void GameWindow::AddTo(Runtime& runtime) {
  if (impl_->runtime == &runtime) return;  // twice would poll input twice a frame
  impl_->runtime = &runtime;
  runtime.AddSubsystem(&impl_->input);
  runtime.AddSubsystem(&impl_->ui);
  runtime.AddSubsystem(&impl_->audio);
  // Added in headless runs too, where RenderFrame and PrepareScene return at once.
  runtime.AddSubsystem(&impl_->renderHook);
}

bool GameWindow::LoadInputScript(const std::string& path, std::string& error) { return impl_->input.LoadScript(path, error); }
bool GameWindow::headless() const { return impl_->headless; }
bool GameWindow::closeRequested() const { return impl_->closeRequested; }
bool GameWindow::audioOpen() const { return impl_->audioOpen; }
const std::vector<GameWindow::Phase>& GameWindow::openPhases() const { return impl_->phases; }
double GameWindow::lastRenderMs() const { return impl_->renderMs; }
const RenderStats& GameWindow::renderStats() const {
  static const RenderStats none;
  return impl_->renderer ? impl_->renderer->stats() : none;
}
InputSystem& GameWindow::input() { return impl_->input; }
UiSystem& GameWindow::ui() { return impl_->ui; }
// Headless, the Screen's size stands in for the drawable, so a Resize without a window shows up
// here.
int GameWindow::pixelWidth() const { return impl_->headless ? Screen::pixelWidth() : impl_->drawableW; }
int GameWindow::pixelHeight() const { return impl_->headless ? Screen::pixelHeight() : impl_->drawableH; }

double GameWindow::WaitNextFrame() {
  if (impl_->headless) return 1.0 / 60.0;
  Uint64 freq = SDL_GetPerformanceFrequency();
  int fps = Time::targetFrameRate();
  // Also with vsync asked for: not every display honours it, and a spinning loop would burn
  // a phone's battery. Where vsync works the swap has already waited and this adds nothing.
  if (fps > 0) {
    // Counts from the end of the last call, so the game's own work is taken off the wait. At 60
    // fps with 10 ms spent, 6.67 ms remain and SDL_Delay gets 6: the cut to whole milliseconds
    // avoids asking for too much.
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - impl_->lastFrame) / freq;
    double wait = 1.0 / fps - elapsed;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  Uint64 now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - impl_->lastFrame) / freq;
  impl_->lastFrame = now;
  // Two reads of the counter can be equal; the caller then gets a normal step instead of zero.
  return dt > 0 ? dt : 1.0 / 60.0;
}

Picture GameWindow::Capture() {
  if (impl_->headless) return {};
  impl_->renderer->FinishLoading();
  // What was last shown cannot be read back reliably after its swap, so the frame is drawn again
  // without presenting it and read from the back buffer.
  impl_->RenderFrame(false);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return ReadFramebuffer(impl_->drawableW, impl_->drawableH);
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) {
  if (impl_->headless) {
    error = "no screenshot in a headless run: there is nothing drawn";
    return false;
  }
  return WritePng(Capture(), path, error);
}

void GameWindow::SetNotice(const std::string& text, float topInset) {
  impl_->notice = text;
  impl_->noticeInset = topInset;
}
const std::string& GameWindow::notice() const { return impl_->notice; }

void GameWindow::SetFullscreen(bool on) {
  if (impl_->window) SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  impl_->UpdateDrawableSize();
}

bool GameWindow::fullscreen() const {
  // SDL's desktop fullscreen value contains the bit for ordinary fullscreen as well, so the whole
  // mask is compared; testing for any set bit would accept both modes.
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GameWindow::Resize(int width, int height) {
  if (impl_->window) {
    SDL_SetWindowSize(impl_->window, width, height);
    impl_->UpdateDrawableSize();
  } else {
    Screen::SetPixelSize(width, height);
  }
}

std::string GameWindow::DataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset. With neither variable the result is
  // "./.local/share/stagerush", under the working directory. The folder is only named here;
  // SaveF12 creates it.
  if (xdg && *xdg) return std::string(xdg) + "/stagerush";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/stagerush";
}

}  // namespace sr

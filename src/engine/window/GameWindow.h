#pragma once
// The game's window and everything behind it: an SDL window with an OpenGL 3.3 context, the
// renderer, the UI toolkit, input (SDL or an input script) and audio, plugged into the
// runtime's frame as subsystems. The app creates one:
//
//   GameWindow window;
//   std::string message;
//   if (!window.Create({1280, 720, fullscreen, vsync, headless}, message))
//     std::cerr << "stagerush: " << message << "; running headless\n";
//   window.AddTo(runtime);
//   window.LoadInputScript(path, error);               // optional
//   while (!window.closeRequested()) runtime.Frame(window.WaitNextFrame());
//   window.SaveScreenshot("shot.png", error);
//
// Headless, there is no window, no GL and no audio device, but input scripts and UI
// hit-testing work the same, so menus can be driven without a display.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Screenshot.h"

namespace sr {

class Runtime;
class InputSystem;
class UiSystem;
struct RenderStats;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool headless = false;
  std::string title = "Stage Rush";
};

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // False when the window could not be made (no display, no OpenGL 3.3): message says why
  // and the object carries on headless. True for a requested headless run too.
  bool Create(const WindowOptions& options, std::string& message);
  // Registers input, UI, audio and rendering with the runtime, in that order.
  void AddTo(Runtime& runtime);
  bool LoadInputScript(const std::string& path, std::string& error);

  bool headless() const;
  bool closeRequested() const;
  bool audioOpen() const;
  // Real seconds since the last call, first waiting out the rest of the frame when the
  // game runs faster than Time::targetFrameRate(); a fixed 1/60 s headless.
  double WaitNextFrame();

  // Draws the current frame again and saves it; fails headless.
  bool SaveScreenshot(const std::string& path, std::string& error);
  Picture Capture();  // the current frame's pixels, for tests
  // One line shown over everything while not empty: what the player must know even mid-race.
  // topInset: canvas pixels taken at the top edge (a banner), which the notice sits below.
  void SetNotice(const std::string& text, float topInset = 0);
  const std::string& notice() const;
  void SetFullscreen(bool on);
  bool fullscreen() const;
  void Resize(int width, int height);  // the window's size in screen coordinates
  int pixelWidth() const;
  int pixelHeight() const;

  struct Phase {
    const char* name;
    double ms;
  };
  // How long each step of Create took, for the start-up benchmark.
  const std::vector<Phase>& openPhases() const;
  double lastRenderMs() const;  // drawing and presenting the last frame
  const RenderStats& renderStats() const;  // of the last frame drawn

  InputSystem& input();
  UiSystem& ui();
  // Folder for F12 screenshots: $XDG_DATA_HOME/stagerush or ~/.local/share/stagerush.
  static std::string DataFolder();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The not-saving strip's top and bottom in canvas pixels: in the strip above the titles, or
// below a banner taking topInset at the top edge, whose title it must not cover.
struct NoticeStrip {
  float top, bottom;
};
NoticeStrip NoticeStripBelow(float topInset);

}  // namespace sr

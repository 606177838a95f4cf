// The desktop front end: a window that shows what the engine models (the world through the
// active camera, the UI canvases, the immediate-mode GUI record, ads on screen), plays its
// sounds, and feeds keyboard, mouse, game controllers and touch screens into its input.
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace outpost::desktop {

// Frames a second the window holds to: the player's cap, else the display's refresh (0 when
// unknown: 60), so that the game uses the fraction of the machine it needs. Runs at a fixed
// frame time (tests, screenshots, benchmarks) go as fast as they can: 0, no cap.
[[nodiscard]] int frameCap(double fixedFrameTime, int playerCap, int refreshRate);

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = false;          // wait for the display between frames (always, unless at a fixed frame time)
  long frames = -1;            // quit after this many frames (-1: play until closed)
  double fixedFrameTime = 0;   // > 0: every frame advances the game by this much (repeatable runs)
  long screenshotFrame = -1;   // save this frame as a PNG, then quit
  std::string screenshotPath;
  bool showFrameTime = false;  // prints the average render time on exit
  int quality = -1;            // picture quality (0 low, 1 medium, 2 high); -1: the player's stored option
  // Called before each frame's device events are read (tests push device events here).
  std::function<void(long frame)> beforeFrame;
};

class Desktop {
 public:
  // Opens the window and its devices; null (with `error` set) when there is no display.
  static std::unique_ptr<Desktop> open(const WindowOptions& options, std::string& error);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // The drawable size in pixels: the engine's screen.
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;

  // Plays until the window closes, the game quits or the frame limit is reached; the exit status.
  int play(engine::Engine& engine);
  // One frame: devices, the game's step, drawing. False once the game should stop.
  bool frame(engine::Engine& engine);
  // The UI control a click at `p` (drawable pixels from the top-left) would press ("" if none).
  [[nodiscard]] std::string controlAt(glm::vec2 p) const;
  // Saves the next frame drawn as a PNG (the game goes on).
  void screenshotNextFrame(std::string path);

  // Seconds spent so far, summed over frames (drawing is timed to its end only with showFrameTime).
  struct FrameTimes {
    double draw = 0;   // world and 2-D layers
    double world = 0;  // the world alone
    double step = 0;   // the game's frame step
    double gather = 0; // main-thread CPU of working out what each object of the world shows
    long frames = 0;
  };
  [[nodiscard]] const FrameTimes& times() const;
  void resetTimes();

  struct Impl;

 private:
  explicit Desktop(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

#ifdef OUTPOST_WEB_PAGE
// The page's frame loop (web/app): frames on the browser's animation frames, for good.
int playInBrowser(Desktop& window, engine::Engine& engine);
#endif

// The controls, one per line, for --help and the info panel.
[[nodiscard]] const std::string& controlsText();

}  // namespace outpost::desktop

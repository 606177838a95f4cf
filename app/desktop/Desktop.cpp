#include "app/desktop/Desktop.h"

#include "app/desktop/FontLookup.h"
#include "app/desktop/Gl.h"
#include "app/desktop/GuiRenderer.h"
#include "app/desktop/InputBridge.h"
#include "app/desktop/Pictures.h"
#include "app/desktop/Png.h"
#include "app/desktop/Sound.h"
#include "app/desktop/UiPainter.h"
#include "app/desktop/WorldRenderer.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/core/PlayerOptions.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <cstdio>

namespace outpost::desktop {

int frameCap(double fixedFrameTime, int playerCap, int refreshRate) {
  if (fixedFrameTime > 0) return 0;
  if (playerCap > 0) return playerCap;
  return refreshRate > 0 ? refreshRate : 60;
}
namespace {

// The game's own Chinese words (the store's and the menus'): the font must have every one of them.
constexpr const char* kChineseText = "价格金币解锁购买武器任务";
constexpr float kFontPixels = 32;  // baked once; texts of every size scale it

ImFont* loadFont() {
  ImGuiIO& io = ImGui::GetIO();
  const FontFile font = findFontFor(kChineseText);
  if (font.path.empty()) {
    engine::log::warning(
        "desktop: no installed font has the game's Chinese characters (fonts-wqy-microhei or fonts-noto-cjk has "
        "them); Chinese texts will not show");
    return io.Fonts->AddFontDefault();
  }
  static ImVector<ImWchar> ranges;
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
  builder.AddText(kChineseText);  // whatever the common set holds
  builder.BuildRanges(&ranges);
  ImFontConfig cfg;
  cfg.OversampleH = 1;
  cfg.OversampleV = 1;
  cfg.FontNo = font.index;
  ImFont* f = io.Fonts->AddFontFromFileTTF(font.path.c_str(), kFontPixels, &cfg, ranges.Data);
  return f ? f : io.Fonts->AddFontDefault();
}

}  // namespace

struct Desktop::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool imgui = false;
  ImFont* font = nullptr;
  std::unique_ptr<GuiRenderer> gui;
  std::unique_ptr<Pictures> pictures;
  std::unique_ptr<WorldRenderer> world;
  std::unique_ptr<UiPainter> ui;
  std::unique_ptr<InputBridge> input;
  std::unique_ptr<Sound> sound;
  long frame = 0;
  int status = 0;
  std::chrono::steady_clock::time_point started, last;
  FrameTimes times;
  std::string pendingShot;
  int refreshRate = 0;  // the display's, frames a second; 0: unknown
  bool keptAwake = false;  // the display is told not to sleep (the game's screen-sleep setting)
  int fullscreenOption = -1;  // the player's whole-screen option as last applied; -1: not yet

  ~Impl() {
    input.reset();
    ui.reset();
    world.reset();
    pictures.reset();
    gui.reset();
    if (imgui) ImGui::DestroyContext();
    sound.reset();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void drawable(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }
  bool screenshot(const std::string& path, int w, int h) const;
};

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Desktop::~Desktop() = default;

std::unique_ptr<Desktop> Desktop::open(const WindowOptions& options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touches reach the game as touches only
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // With no display SDL may fall back to drawing off screen, where nobody sees the game; that
  // is only wanted when asked for (tests, recordings).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string_view(driver) == "offscreen" && !(asked && std::string_view(asked) == "offscreen")) {
    error = "cannot open a window: no display (SDL_VIDEODRIVER=offscreen draws off screen on purpose)";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL 2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_EnableScreenSaver();  // SDL keeps the display awake by default; the game's setting decides
  impl->window = SDL_CreateWindow("Outpost", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl->gl = SDL_GL_CreateContext(impl->window);
  if (!impl->gl) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->gl);
  // Waiting for the display caps the frame where the driver can; the timer in frame() holds
  // the cap where it cannot (a software renderer, an offscreen display).
  SDL_GL_SetSwapInterval(options.vsync || options.fixedFrameTime <= 0 ? 1 : 0);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(impl->window)), &mode) == 0)
    impl->refreshRate = mode.refresh_rate;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing of the window's layout is stored
  impl->font = loadFont();
  impl->imgui = true;
  impl->gui = std::make_unique<GuiRenderer>();

  impl->pictures = std::make_unique<Pictures>();
  impl->world = std::make_unique<WorldRenderer>();
  impl->ui = std::make_unique<UiPainter>(*impl->pictures, impl->font);
  impl->input = std::make_unique<InputBridge>(impl->window, *impl->ui);
  impl->sound = std::make_unique<Sound>();
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

int Desktop::width() const {
  int w = 0, h = 0;
  impl_->drawable(w, h);
  return w;
}

int Desktop::height() const {
  int w = 0, h = 0;
  impl_->drawable(w, h);
  return h;
}

bool Desktop::Impl::screenshot(const std::string& path, int w, int h) const {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  // GL's rows run bottom-up; the file's top-down.
  const size_t row = static_cast<size_t>(w) * 3;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    std::uint8_t* a = px.data() + row * static_cast<size_t>(y);
    std::uint8_t* b = px.data() + row * static_cast<size_t>(h - 1 - y);
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  if (std::string e = writePng(path, w, h, 3, px); !e.empty()) {
    engine::log::error("screenshot: " + e);
    return false;
  }
  engine::log::info("screenshot: " + path);
  return true;
}

bool Desktop::frame(engine::Engine& eng) {
  Impl& d = *impl_;
  using Clock = std::chrono::steady_clock;
  if (eng.quitRequested()) return false;
  if (d.frame == 0) d.started = d.last = Clock::now();
  if (d.options.beforeFrame) d.options.beforeFrame(d.frame);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && d.ui->adShown()) {
      d.ui->clickAd();  // an ad covers the game: the click is the ad's
      continue;
    }
    if (e.type == SDL_MOUSEBUTTONDOWN && d.ui->adShown()) continue;
    d.input->handle(e, eng);
  }
  if (d.input->quitRequested()) return false;

  int w = 0, h = 0;
  d.drawable(w, h);
  eng.screenWidth = std::max(w, 1);
  eng.screenHeight = std::max(h, 1);

  // The window's own frame time drives the game, unless a fixed one was asked for.
  const auto now = Clock::now();
  const double measured = std::chrono::duration<double>(now - d.last).count();
  d.last = now;
  const double dt = d.options.fixedFrameTime > 0 ? d.options.fixedFrameTime : std::clamp(measured, 0.001, 0.1);
  eng.setFrameTime(static_cast<float>(dt));
  d.input->frame(eng);
  const auto stepStart = Clock::now();
  eng.step();
  d.times.step += std::chrono::duration<double>(Clock::now() - stepStart).count();
  d.input->afterFrame();
  d.sound->update(eng);
  // The display sleeps only while the game lets it: the splash asks it to stay on for the run.
  if (eng.neverSleep != d.keptAwake) {
    d.keptAwake = eng.neverSleep;
    if (d.keptAwake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }

  const auto renderStart = Clock::now();
  d.world->setQuality(
      WorldRenderer::preset(d.options.quality >= 0 ? d.options.quality : game::options::Quality.value()));
  d.world->render(eng, w, h, *d.pictures);
  d.times.gather += d.world->gatherSeconds();
  if (d.options.showFrameTime) {
    glFinish();
    d.times.world += std::chrono::duration<double>(Clock::now() - renderStart).count();
  }
  // Everything is drawn in drawable pixels (the engine's screen), also on high-density displays.
  GuiRenderer::newFrame(w, h, dt);
  ImGui::NewFrame();
  int mx = 0, my = 0;
  const Uint32 buttons = SDL_GetMouseState(&mx, &my);
  int ww = 1, wh = 1;
  SDL_GetWindowSize(d.window, &ww, &wh);
  const glm::vec2 pointer = d.input->mouseCaptured()
                                ? glm::vec2(-1e6f)
                                : glm::vec2(static_cast<float>(mx) * static_cast<float>(w) / static_cast<float>(ww),
                                            static_cast<float>(my) * static_cast<float>(h) / static_cast<float>(wh));
  d.ui->paint(eng, w, h, pointer, (buttons & SDL_BUTTON_LMASK) != 0, eng.time.unscaledTime,
              d.world->screenViewProj());
  ImGui::Render();
  glViewport(0, 0, w, h);
  d.gui->render(ImGui::GetDrawData());
  bool keepOn = true;
  if (!d.pendingShot.empty()) {
    glFinish();
    if (!d.screenshot(d.pendingShot, w, h)) d.status = 1;
    d.pendingShot.clear();
  }
  if (d.frame == d.options.screenshotFrame) {
    glFinish();
    if (!d.screenshot(d.options.screenshotPath, w, h)) d.status = 1;
    keepOn = false;
  }
  if (d.options.showFrameTime) glFinish();  // so that the time counts the drawing, not just its queueing
  d.times.draw += std::chrono::duration<double>(Clock::now() - renderStart).count();
  SDL_GL_SwapWindow(d.window);

  // The player's picture options: whole screen when it changes (F11 and --fullscreen stay free
  // until then), and the frame cap.
  if (const int full = game::options::Fullscreen.value(); full != d.fullscreenOption) {
    if (d.fullscreenOption >= 0 || full == 1) SDL_SetWindowFullscreen(d.window, full == 1 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    d.fullscreenOption = full;
  }
  if (const int cap = frameCap(d.options.fixedFrameTime, game::frameCapFramesPerSecond(), d.refreshRate); cap > 0) {
    const auto due = d.last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
    std::this_thread::sleep_until(due);
  }

  ++d.frame;
  ++d.times.frames;
  if (d.options.frames >= 0 && d.frame >= d.options.frames) keepOn = false;
  return keepOn;
}

int Desktop::play(engine::Engine& eng) {
  Impl& d = *impl_;
#ifdef OUTPOST_WEB_PAGE
  // The browser calls each frame; this never returns (the page lives until it is closed).
  return playInBrowser(*this, eng);
#endif
  while (frame(eng)) {
  }
  const FrameTimes& t = d.times;
  if (d.options.showFrameTime && t.frames > 0) {
    const auto n = static_cast<double>(t.frames);
    std::printf("desktop: %ld frames at %dx%d, on average %.2f ms to draw (%.2f ms the world of %zu shapes at the end), "
                "%.2f ms the game's step\n",
                t.frames, width(), height(), t.draw * 1000 / n, t.world * 1000 / n, d.world->drawnItems(),
                t.step * 1000 / n);
  }
  return d.status;
}

const Desktop::FrameTimes& Desktop::times() const { return impl_->times; }
std::string Desktop::controlAt(glm::vec2 p) const { return impl_->ui->controlAt(p); }
void Desktop::screenshotNextFrame(std::string path) { impl_->pendingShot = std::move(path); }
void Desktop::resetTimes() { impl_->times = {}; }

}  // namespace outpost::desktop

// The page's frame loop: the browser calls a frame on each of its animation frames. After each
// frame the page (web/page/outpost.mjs) copies the stored settings, if they changed, into the
// browser's storage, and learns the frame times. The loop also writes a log line when a scene
// opens, and answers the page's questions about what is on the screen (for its tests and for a
// person at the browser's console).
#include "app/desktop/Desktop.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/Weapon.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

extern "C" void outpost_page_library();  // web/app/page-library.js

namespace outpost::desktop {
namespace {

struct Loop {
  Desktop* window = nullptr;
  engine::Engine* engine = nullptr;
  std::string scene;
};
Loop loop;

void frame(void*) {
  const bool goOn = loop.window->frame(*loop.engine);
  if (const std::string& now = loop.engine->scenes().currentName(); now != loop.scene) {
    loop.scene = now;
    std::printf("page: scene %s\n", now.c_str());
  }
  const Desktop::FrameTimes& t = loop.window->times();
  // clang-format off
  EM_ASM({
    if (globalThis.OutpostPage) OutpostPage.afterFrame($0, $1, $2, $3, $4);
  }, t.frames, t.draw, t.step, loop.engine->time.frameCount, goOn ? 1 : 0);
  // clang-format on
  if (!goOn) emscripten_cancel_main_loop();
}

}  // namespace

int playInBrowser(Desktop& window, engine::Engine& engine) {
  outpost_page_library();
  loop.window = &window;
  loop.engine = &engine;
  // With an endless loop simulated, main's stack (the engine, the window) stays as it is.
  emscripten_set_main_loop_arg(frame, nullptr, 0, 1);
  return 0;
}

}  // namespace outpost::desktop

// What the page may ask, as JSON: the scene, the frame and game time, where the player stands,
// how many shots the player's weapons fired, and the stored settings.
extern "C" EMSCRIPTEN_KEEPALIVE const char* outpost_probe() {
  static std::string out;
  using outpost::desktop::loop;
  if (!loop.engine) return "{}";
  engine::Engine& eng = *loop.engine;
  out = "{\"scene\":\"" + eng.scenes().currentName() + "\",\"frame\":" + std::to_string(eng.time.frameCount) +
        ",\"time\":" + std::to_string(eng.time.time);
  if (auto* player = eng.findObjectOfType<kits::fps::FPSPlayer>()) {
    const glm::vec3 p = player->transform().position();
    char buf[96];
    std::snprintf(buf, sizeof buf, ",\"player\":[%.3f,%.3f,%.3f]", p.x, p.y, p.z);
    out += buf;
  }
  std::vector<kits::fps::Weapon*> weapons;
  eng.findObjectsOfType<kits::fps::Weapon>(weapons);
  int shots = 0;
  for (auto* w : weapons) shots += w->shotsFired();
  out += ",\"shots\":" + std::to_string(shots) + ",\"settings\":{";
  bool first = true;
  for (const auto& [key, value] : eng.settings().all()) {
    std::string k;  // keys are the game's own names; quotes and backslashes are escaped all the same
    for (char c : key) {
      if (c == '"' || c == '\\') k += '\\';
      k += c;
    }
    out += (first ? "\"" : ",\"") + k + "\":" + std::to_string(value);
    first = false;
  }
  out += "}}";
  return out.c_str();
}

// The UI control a touch at (x, y) in canvas pixels from the top-left would press ("" if none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* outpost_control_at(float x, float y) {
  static std::string out;
  using outpost::desktop::loop;
  out = loop.window ? loop.window->controlAt({x, y}) : "";
  return out.c_str();
}

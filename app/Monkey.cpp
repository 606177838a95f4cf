/*
 * Drives the game with random input and checks its state after each frame. beforeFrame() rolls for
 * each kind of event, gathers script lines in pending_ through emit(), and hands that text to the
 * engine's input and, when recording, to the file. The caller then steps the engine, and
 * afterFrame() examines the result. Areas that would quit the game are collected before any event
 * is made, because touches and clicks are tested against them. All choices draw from one
 * generator, so adding, removing or moving a roll changes the run that a seed gives.
 */
#include "app/Monkey.h"

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/core/MenuMusic.h"
#include "game/menu/MenuManager_2.h"
#include "game/mission/MissionManager.h"
#include "kits/adnetworks/Simulation.h"
#include "game/core/StoredKeys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace outpost::app {
namespace {

// Per frame: how likely each kind of event is. Roughly a restless player: a control pressed
// every two seconds, a GUI click every half second, a finger landing every second and a half,
// a host message every 17 s. Rarer presses and keys leave time to play between the pauses.
constexpr float kPress = 0.008f;
constexpr float kClick = 0.03f;
constexpr float kFingerDown = 0.012f;
constexpr float kFingerMove = 0.2f;
constexpr float kFingerUp = 0.05f;
constexpr float kFingerCancel = 0.003f;
constexpr float kKey = 0.001f;
constexpr float kAxis = 0.03f;
constexpr float kButton = 0.01f;
constexpr float kVirtual = 0.008f;
constexpr float kMessage = 0.001f;
constexpr float kAdPreset = 0.0005f;
constexpr float kAdClose = 0.002f;
constexpr float kAdClick = 0.0005f;
// Seconds in a scene before the monkey jumps to the next one (all scenes in turn, shuffled).
constexpr float kDwellMin = 20, kDwellMax = 90;

constexpr std::array kAxes{"Horizontal",      "Vertical",        "Joystick Move X", "Joystick Move Y", "Joystick Look X",
                           "Joystick Look Y", "Xbox Dpad X",     "Xbox Dpad Y",     "MobileZoom",      "Mouse X"};
constexpr std::array kButtons{"Fire", "Reload", "Jump", "Sprint", "Use", "Toggle Flashlight", "Drop Weapon"};
constexpr std::array kVirtualAxes{"Horizontal", "Vertical"};
constexpr std::array kVirtualButtons{"Fire", "Jump", "Sprint", "Use", "Toggle Flashlight", "Reload"};
// Escape fills three of the five slots, so about three key events in five are Escape.
constexpr std::array kKeys{"Escape", "Escape", "Escape", "Space", "Return"};
constexpr std::array kMessageArgs{"0", "1", "1", "2", "-1", "", "abc", "99999999999999", " 1", "1.5"};

// Matches anywhere in the text and in any case, so "Exiting" counts too. The cast to unsigned char
// is needed because tolower() is undefined for negative values.
bool mentionsQuit(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("quit") != std::string::npos || lower.find("exit") != std::string::npos;
}

// A control whose press would end the program (the quit dialog's yes).
bool endsTheProgram(const engine::Button& b) {
  return std::any_of(b.onClick.begin(), b.onClick.end(),
                     [](const engine::BoundCall& c) { return c.method && mentionsQuit(c.method->name); });
}

std::string pathOf(const engine::SceneObject& o) {
  std::string path = o.name;
  for (const engine::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// A word of the script: quoted when it holds blanks or is empty.
std::string word(std::string_view s) {
  // Quotes inside the word are not escaped, which is why pressControl() drops a path that holds
  // one.
  if (!s.empty() && s.find_first_of(" \t#") == std::string_view::npos) return std::string(s);
  return "\"" + std::string(s) + "\"";
}

}  // namespace

// Members are initialised in the order the class declares them, so options_ must stay declared
// before rng_, which reads its seed.
Monkey::Monkey(engine::Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), rng_(options_.seed * 2654435761u + 0x6d6f6e6bu) {
  if (!options_.recordPath.empty()) {
    record_ = std::fopen(options_.recordPath.c_str(), "w");
    if (!record_) std::fprintf(stderr, "monkey: cannot write %s; the run is not recorded\n", options_.recordPath.c_str());
  }
  for (const auto& e : engine_.scenes().buildList()) sceneOrder_.push_back(e.name);
  nextScene_ = sceneOrder_.size();  // shuffled on the first jump
  nextJumpAt_ = rng_.range(kDwellMin, kDwellMax);
}

Monkey::~Monkey() {
  if (record_) std::fclose(record_);
}

// One decimal is all the game receives, in the run as in a replay: 0.04 is sent as 0.0, while a
// finger keeps its unrounded position here.
std::string Monkey::number(float v) const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

// The line is stamped with the frame about to run, as in "120 click 640.0 360.0". Each caller also
// raises the counter of its own kind, so events_ stays the sum of those counters.
void Monkey::emit(const std::string& line) {
  pending_ += std::to_string(engine_.time.frameCount);
  pending_ += ' ';
  pending_ += line;
  pending_ += '\n';
  ++events_;
}

void Monkey::beforeFrame() {
  pending_.clear();
  const int frame = engine_.time.frameCount;
  collectQuitAreas();
  if (engine_.time.unscaledTime >= nextJumpAt_) sceneJump(frame);
  touches(frame);
  if (chance() < kPress) pressControl(frame);
  if (chance() < kClick) clickGui(frame);
  if (chance() < kKey) {
    emit(std::string("key ") + kKeys[rng_.range(0, kKeys.size())]);
    ++keys_;
  }
  if (chance() < kAxis) {
    // Three times in ten the axis returns to exactly zero, which a draw from the whole range would
    // hardly ever give.
    const float v = chance() < 0.3f ? 0.0f : rng_.range(-1.0f, 1.0f);
    emit("axis " + word(kAxes[rng_.range(0, kAxes.size())]) + " " + number(v));
    ++axes_;
  }
  if (chance() < kButton) {
    emit("button " + word(kButtons[rng_.range(0, kButtons.size())]) + (chance() < 0.5f ? " down" : " up"));
    ++buttons_;
  }
  if (chance() < kVirtual) {
    if (chance() < 0.5f) {
      const float v = chance() < 0.3f ? 0.0f : rng_.range(-1.0f, 1.0f);
      emit("joyaxis " + word(kVirtualAxes[rng_.range(0, kVirtualAxes.size())]) + " " + number(v));
    } else {
      emit("joybutton " + word(kVirtualButtons[rng_.range(0, kVirtualButtons.size())]) +
           (chance() < 0.5f ? " down" : " up"));
    }
    // Virtual axes and virtual buttons are both counted here, together with the named buttons.
    ++buttons_;
  }
  if (chance() < kMessage) {
    // Mostly the host's reward callback, with good and bad texts; sometimes a message nobody takes.
    const float r = chance();
    // One roll picks both names: below 0.8 object and method are the real pair, from 0.8 to 0.9
    // only the method is wrong, and from 0.9 both are.
    const char* object = r < 0.9f ? "AndroidObj" : "Nobody";
    const char* method = r < 0.8f ? "AdSuccessCallBack" : "NoSuchMethod";
    emit(std::string("message ") + object + " " + method + " " + word(kMessageArgs[rng_.range(0, kMessageArgs.size())]));
    ++messages_;
  }
  if (chance() < kAdPreset) {
    const auto presets = adnetworks::Simulation::presetNames();
    std::string choice(presets[rng_.range(0, static_cast<int>(presets.size()))]);
    // Three times in ten the preset is given to a single network, in the form "unityads=fill";
    // otherwise the bare preset name is sent.
    if (chance() < 0.3f) {
      const auto network = static_cast<adnetworks::Network>(rng_.range(0, adnetworks::kNetworkCount));
      choice = std::string(adnetworks::networkName(network)) + "=" + choice;
    }
    emit("ads " + choice);
    ++adEvents_;
  }
  if (chance() < kAdClose) {
    emit("adclose");
    ++adEvents_;
  }
  if (chance() < kAdClick) {
    emit("adclick");
    ++adEvents_;
  }
  if (pending_.empty()) return;
  // An empty result means the lines were accepted. The record below gets the same text as the
  // engine, so both hold the same frame numbers.
  if (std::string e = engine_.input().appendScriptText(pending_, "monkey"); !e.empty())
    std::fprintf(stderr, "monkey: made a bad script line: %s\n", e.c_str());
  if (record_) std::fputs(pending_.c_str(), record_);
}

void Monkey::touches(int) {
  const float w = static_cast<float>(engine_.screenWidth), h = static_cast<float>(engine_.screenHeight);
  for (int i = 0; i < 3; ++i) {
    Finger& f = fingers_[i];
    const std::string finger = "touch " + std::to_string(i);
    // A finger that lands is done for this frame; it can move or lift from the next one on.
    if (!f.down) {
      if (chance() >= kFingerDown) continue;
      f = {true, rng_.range(0.0f, w - 1), rng_.range(0.0f, h - 1)};
      emit(finger + " began " + number(f.x) + " " + number(f.y));
      ++touchEvents_;
      continue;
    }
    // One roll is cut into bands: below 0.003 cancels, below 0.053 lifts, below 0.253 moves, and
    // the rest leaves the finger still. Over a quit area the lift is refused and the same roll
    // falls through to a move, so 0.02 drags the finger instead of tapping. Touch y runs from the
    // bottom, hence h - f.y for quits().
    const float r = chance();
    if (r < kFingerCancel) {
      emit(finger + " cancelled " + number(f.x) + " " + number(f.y));
      f.down = false;
    } else if (r < kFingerCancel + kFingerUp && !quits(f.x, h - f.y)) {
      emit(finger + " ended " + number(f.x) + " " + number(f.y));  // a tap presses a GUI button there
      f.down = false;
    } else if (r < kFingerCancel + kFingerUp + kFingerMove) {
      f.x = std::clamp(f.x + rng_.range(-80.0f, 80.0f), 0.0f, w - 1);
      f.y = std::clamp(f.y + rng_.range(-80.0f, 80.0f), 0.0f, h - 1);
      emit(finger + " moved " + number(f.x) + " " + number(f.y));
    } else {
      continue;
    }
    ++touchEvents_;
  }
}

// Chooses among the scene's button objects rather than by position, so quitAreas_ plays no part;
// buttons that end the program are removed by their bound methods. No event is made when none
// remain.
void Monkey::pressControl(int) {
  std::vector<engine::Button*> all;
  engine_.findObjectsOfType(all);
  std::erase_if(all, [](engine::Button* b) { return endsTheProgram(*b); });
  if (all.empty()) return;
  const std::string path = pathOf(all[rng_.range(0, static_cast<int>(all.size()))]->object());
  if (path.find('"') != std::string::npos) return;
  emit("press " + word(path));
  ++presses_;
}

void Monkey::clickGui(int) {
  const float w = static_cast<float>(engine_.screenWidth), h = static_cast<float>(engine_.screenHeight);
  glm::vec2 at{rng_.range(0.0f, w - 1), rng_.range(0.0f, h - 1)};
  if (chance() < 0.6f) {  // mostly on a button that is drawn
    std::vector<const engine::GuiDraw*> buttons;
    for (const auto& d : engine_.gui().draws())
      if (d.kind == engine::GuiDraw::Kind::Button && !mentionsQuit(d.text)) buttons.push_back(&d);
    if (!buttons.empty()) {
      const engine::GuiDraw& d = *buttons[rng_.range(0, static_cast<int>(buttons.size()))];
      // The matrix takes the button's own coordinates to the screen. A rectangle at 100,50 of size
      // 200 by 40 has its centre at 200,70, which an identity matrix leaves there.
      const glm::vec3 c = d.matrix * glm::vec3(d.rect.x + d.rect.width / 2, d.rect.y + d.rect.height / 2, 1);
      at = {std::clamp(c.x, 0.0f, w - 1), std::clamp(c.y, 0.0f, h - 1)};
    }
  }
  // Needed even after the labels were filtered: a random point, or the centre of another button,
  // can still fall inside a quit area.
  if (quits(at.x, at.y)) return;
  emit("click " + number(at.x) + " " + number(at.y));
  ++clicks_;
}

void Monkey::sceneJump(int) {
  if (sceneOrder_.empty()) return;
  // True on the first jump and again after each full round, so every scene gets its turn before
  // the order is shuffled anew.
  if (nextScene_ >= sceneOrder_.size()) {
    // Swaps each place, from the last down, with one at or before it; the + 1 lets an entry stay
    // where it is. The size is known not to be zero here, so the subtraction cannot wrap.
    for (size_t i = sceneOrder_.size() - 1; i > 0; --i)
      std::swap(sceneOrder_[i], sceneOrder_[static_cast<size_t>(rng_.range(0, static_cast<int>(i) + 1))]);
    nextScene_ = 0;
  }
  emit("scene " + word(sceneOrder_[nextScene_++]));
  ++jumps_;
  nextJumpAt_ = engine_.time.unscaledTime + rng_.range(kDwellMin, kDwellMax);
}

// Keeps the inverse matrix, so quits() can test a point against the plain rectangle even when the
// button is scaled or rotated.
void Monkey::collectQuitAreas() {
  quitAreas_.clear();
  for (const auto& d : engine_.gui().draws())
    if (d.kind == engine::GuiDraw::Kind::Button && mentionsQuit(d.text))
      quitAreas_.push_back({glm::inverse(d.matrix), d.rect});
}

bool Monkey::quits(float x, float y) const {
  for (const Area& a : quitAreas_) {
    const glm::vec3 p = a.toLocal * glm::vec3(x, y, 1);
    // A margin: the frame the event lands in may draw the button a little elsewhere.
    engine::GuiRect r{a.rect.x - 20, a.rect.y - 20, a.rect.width + 40, a.rect.height + 40};
    // The margin is in the button's own units: a 200 by 40 rectangle at 100,50 is tested as 240 by
    // 80 at 80,30, and a matrix that doubles sizes makes the 20 units 40 pixels.
    if (r.contains({p.x, p.y})) return true;
  }
  return false;
}

// Stops at the first broken rule and leaves its description in failure_. It must follow the
// engine's step.
bool Monkey::afterFrame() {
  ++frames_;
  const std::string& scene = engine_.scenes().currentName();
  visited_.insert(scene);
  auto broken = [&](const std::string& what) {
    char at[96];
    // The step has already advanced frameCount, so one less is the number that this frame's script
    // lines carry. A long scene name is cut to fit, but the fault itself is appended whole.
    std::snprintf(at, sizeof at, "frame %d (%.1f s, scene %s): ", engine_.time.frameCount - 1,
                  engine_.time.unscaledTime, scene.c_str());
    failure_ = at + what;
    return false;
  };
  const int cash = game::keys::TotalCash.read();
  if (cash < 0) return broken("TOTAL_CASH is " + std::to_string(cash));
  std::vector<game::MissionManager*> missions;
  engine_.findObjectsOfType(missions);
  if (!missions.empty() && missions.front()->CurrentMissionState == game::MissionManager::MissionState::Playing)
    ++playingFrames_;
  for (auto* m : missions) {
    const int s = static_cast<int>(m->CurrentMissionState);
    // Reviving serves as the last valid state; a state added after it would be reported as out of
    // range until this bound moves.
    if (s < 0 || s > static_cast<int>(game::MissionManager::MissionState::Reviving))
      return broken("mission state " + std::to_string(s) + " is out of range");
  }
  std::vector<game::MenuManager_2*> menus;
  engine_.findObjectsOfType(menus);
  for (auto* m : menus) {
    const int s = static_cast<int>(m->currentMenuState);
    if (s < 0 || s > static_cast<int>(game::MenuManager_2::MenuState::Exiting))
      return broken("menu state " + std::to_string(s) + " is out of range");
  }
  std::vector<game::MenuMusic*> music;
  engine_.findObjectsOfType(music);
  // None at all is as much a fault as two.
  if (music.size() != 1) return broken(std::to_string(music.size()) + " music players");
  return true;
}

std::string Monkey::summary() const {
  std::string scenes;
  for (const auto& s : visited_) scenes += (scenes.empty() ? "" : ", ") + s;
  char buf[512];
  // Simulated time, not time on the clock: 216000 frames of 1/60 s give 3600 s, or 1.00 h.
  const double seconds = static_cast<double>(frames_) * static_cast<double>(engine_.frameTime());
  std::snprintf(buf, sizeof buf,
                "monkey: %ld frames, %.0f s simulated (%.2f h); %ld events: %ld presses, %ld touches, %ld clicks, "
                "%ld keys, %ld axes, %ld buttons, %ld host messages, %ld ad events, %ld scene jumps; %.0f s of them "
                "in mission play; %zu scenes visited: ",
                frames_, seconds, seconds / 3600.0, events_, presses_, touchEvents_, clicks_, keys_, axes_, buttons_,
                messages_, adEvents_, jumps_, static_cast<double>(playingFrames_ * engine_.frameTime()), visited_.size());
  // The scene list is joined outside the fixed buffer, so its length cannot cut it short. It is
  // sorted by name and includes scenes entered without a jump.
  return buf + scenes;
}

}  // namespace outpost::app

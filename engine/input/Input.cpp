#include "engine/input/Input.h"

#include "engine/core/ConfigFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

struct VerbEntry {
  int arity;
  ScriptVerb handler;
};
std::map<std::string, VerbEntry, std::less<>>& verbs() {
  static std::map<std::string, VerbEntry, std::less<>> v;
  return v;
}

// Words separated by blanks; "double quotes" keep blanks inside a word.
bool splitWords(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') w += line[i++];
      if (i >= line.size()) return false;
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    out.push_back(std::move(w));
  }
  return true;
}

bool toInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
bool toFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}
bool toPhase(const std::string& s, TouchPhase& p) {
  static const std::pair<const char*, TouchPhase> names[] = {{"began", TouchPhase::Began},
                                                            {"moved", TouchPhase::Moved},
                                                            {"stationary", TouchPhase::Stationary},
                                                            {"ended", TouchPhase::Ended},
                                                            {"cancelled", TouchPhase::Canceled},
                                                            {"canceled", TouchPhase::Canceled}};
  for (auto& [n, v] : names)
    if (s == n) { p = v; return true; }
  return false;
}

}  // namespace

void registerInputVerb(std::string verb, int arity, ScriptVerb handler) {
  verbs()[std::move(verb)] = {arity, std::move(handler)};
}

Input::Input(Engine& engine) : engine_(engine) {
  keys_.reserve(32);
  axes_.reserve(16);
  buttons_.reserve(16);
  touches_.reserve(10);
  pendingTouches_.reserve(10);
  const std::string& assets = engine.config().assetsDir;
  if (!assets.empty() && std::filesystem::exists(assets + "/config/input.yaml"))
    applyAxisSettings(ConfigFile::get(assets, "input"));
}

AxisSettings Input::axisSettings(std::string_view a) const {
  const Axis* p = axis(a);
  return p ? p->settings : AxisSettings{};
}

std::vector<std::string> Input::applyAxisSettings(const ConfigFile& file) {
  std::vector<std::string> faults;
  for (const auto& [name, section] : file.sections()) {
    AxisSettings s = axisSettings(name);
    for (const auto& [key, entry] : section) {
      const std::string where = file.shownName() + ":" + std::to_string(entry.line) + ": " + name + "." + key + ": ";
      float f = 0;
      if (key == "snap") {
        if (entry.value == "true" || entry.value == "false") s.snap = entry.value == "true";
        else faults.push_back(where + "expected true or false");
      } else if (key == "sensitivity" || key == "gravity" || key == "dead") {
        if (!toFloat(entry.value, f) || f < 0) {
          faults.push_back(where + "expected a number of 0 or more");
          continue;
        }
        (key == "sensitivity" ? s.sensitivity : key == "gravity" ? s.gravity : s.dead) = f;
      } else {
        faults.push_back(where + "unknown setting (sensitivity, gravity, dead, snap)");
      }
    }
    configureAxis(name, s);
  }
  for (auto& f : faults) log::error(f);
  return faults;
}

Input::Key* Input::key(NameId id, bool create) {
  for (auto& k : keys_)
    if (k.id == id) return &k;
  if (!create) return nullptr;
  keys_.push_back({id});
  return &keys_.back();
}
const Input::Key* Input::key(std::string_view name) const {
  const NameId id = intern(name);
  for (auto& k : keys_)
    if (k.id == id) return &k;
  return nullptr;
}
Input::Axis* Input::axis(NameId id, bool create) {
  for (auto& a : axes_)
    if (a.id == id) return &a;
  if (!create) return nullptr;
  Axis a;
  a.id = id;
  axes_.push_back(a);
  return &axes_.back();
}
const Input::Axis* Input::axis(std::string_view name) const { return axis(intern(name)); }
const Input::Axis* Input::axis(NameId id) const {
  for (auto& a : axes_)
    if (a.id == id) return &a;
  return nullptr;
}
Input::NamedButton* Input::button(NameId id, bool create) {
  for (auto& b : buttons_)
    if (b.id == id) return &b;
  if (!create) return nullptr;
  buttons_.push_back({id});
  return &buttons_.back();
}
const Input::NamedButton* Input::button(std::string_view name) const { return button(intern(name)); }
const Input::NamedButton* Input::button(NameId id) const {
  for (auto& b : buttons_)
    if (b.id == id) return &b;
  return nullptr;
}

bool Input::getKey(std::string_view k) const { auto* p = key(k); return p && p->held; }
bool Input::getKeyDown(std::string_view k) const { auto* p = key(k); return p && p->down; }
bool Input::getKeyUp(std::string_view k) const { auto* p = key(k); return p && p->up; }
float Input::getAxis(std::string_view a) const { return getAxis(intern(a)); }
float Input::getAxisRaw(std::string_view a) const { return getAxisRaw(intern(a)); }
bool Input::getButton(std::string_view b) const { return getButton(intern(b)); }
bool Input::getButtonDown(std::string_view b) const { return getButtonDown(intern(b)); }
bool Input::getButtonUp(std::string_view b) const { return getButtonUp(intern(b)); }
float Input::getAxis(NameId a) const { auto* p = axis(a); return p ? p->value : 0.0f; }
float Input::getAxisRaw(NameId a) const {
  auto* p = axis(a);
  return p ? (std::abs(p->device) < p->settings.dead ? 0.0f : p->device) : 0.0f;
}
bool Input::getButton(NameId b) const { auto* p = button(b); return p && p->held; }
bool Input::getButtonDown(NameId b) const { auto* p = button(b); return p && p->down; }
bool Input::getButtonUp(NameId b) const { auto* p = button(b); return p && p->up; }

void Input::setKey(std::string_view k, bool down) { key(intern(k), true)->next = down; }
void Input::setAxis(std::string_view a, float v) { axis(intern(a), true)->nextDevice = v; }
void Input::configureAxis(std::string_view a, AxisSettings s) { axis(intern(a), true)->settings = s; }
void Input::setButton(std::string_view b, bool down) { button(intern(b), true)->next = down; }
void Input::setTouch(int finger, TouchPhase phase, glm::vec2 pos) { pendingTouches_.push_back({finger, phase, pos}); }
void Input::setMouse(glm::vec2 pos, bool held) {
  nextMouse_ = pos;
  nextMouseHeld_ = held;
}
void Input::pressControl(std::string path) { presses_.push_back(std::move(path)); }
void Input::click(glm::vec2 pos) { pendingClicks_.push_back(pos); }

void Input::beginFrame() {
  runScript();
  const float dt = engine_.time.unscaledDeltaTime;
  for (auto& k : keys_) {
    k.down = k.next && !k.held;
    k.up = !k.next && k.held;
    k.held = k.next;
  }
  for (auto& b : buttons_) {
    b.down = b.next && !b.held;
    b.up = !b.next && b.held;
    b.held = b.next;
  }
  for (auto& a : axes_) {
    a.device = a.nextDevice;
    const float target = std::abs(a.device) < a.settings.dead ? 0.0f : a.device;
    const AxisSettings& s = a.settings;
    if (target == 0) {
      const float step = s.gravity >= 1000 ? 1e9f : s.gravity * dt;
      a.value = a.value > 0 ? std::max(0.0f, a.value - step) : std::min(0.0f, a.value + step);
    } else {
      if (s.snap && a.value * target < 0) a.value = 0;
      const float step = s.sensitivity >= 1000 ? 1e9f : s.sensitivity * dt;
      a.value = a.value < target ? std::min(target, a.value + step) : std::max(target, a.value - step);
    }
  }
  mouseDown_ = nextMouseHeld_ && !mouseHeld_;
  mouseUp_ = !nextMouseHeld_ && mouseHeld_;
  mouseHeld_ = nextMouseHeld_;
  mouse_ = nextMouse_;

  // Touches: ended ones are gone, the others rest unless the device moved them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (auto& p : pendingTouches_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == p.finger; });
    if (p.phase == TouchPhase::Began || it == touches_.end()) {
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({p.finger, p.phase == TouchPhase::Stationary ? TouchPhase::Began : p.phase, p.position, {0, 0}});
      continue;
    }
    it->deltaPosition = p.position - it->position;
    it->position = p.position;
    it->phase = p.phase;
  }
  pendingTouches_.clear();

  clicks_.swap(pendingClicks_);
  pendingClicks_.clear();
  pressing_.swap(presses_);
  presses_.clear();
  for (auto& path : pressing_) {
    SceneObject* o = engine_.find(path);
    engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b) {
      log::warning("press " + path + ": no active control at that path");
      continue;
    }
    b->press();
  }
  pressing_.clear();
}

void Input::endFrame() {
  for (auto& name : tapsToRelease_) setKey(name, false);
  tapsToRelease_.clear();
}

std::string Input::loadScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) return path + ": cannot read the input script";
  std::ostringstream s;
  s << in.rdbuf();
  return loadScriptText(s.str(), path);
}

std::string Input::loadScriptText(const std::string& text, const std::string& file) {
  std::vector<ScriptEvent> events;
  if (std::string e = parseScript(text, file, 0, events); !e.empty()) return e;
  script_ = std::move(events);
  scriptPos_ = 0;
  return "";
}

std::string Input::appendScriptText(const std::string& text, const std::string& file) {
  std::vector<ScriptEvent> events;
  if (std::string e = parseScript(text, file, script_.empty() ? 0 : script_.back().frame, events); !e.empty()) return e;
  if (scriptPos_ == script_.size()) {
    script_.clear();
    scriptPos_ = 0;
  }
  for (auto& e : events) script_.push_back(std::move(e));
  return "";
}

std::string Input::parseScript(const std::string& text, const std::string& file, int firstFrame,
                               std::vector<ScriptEvent>& events) const {
  static const std::map<std::string, int, std::less<>> builtin = {
      {"key", 1},  {"keydown", 1}, {"keyup", 1},   {"press", 1}, {"axis", 2},    {"button", 2},
      {"touch", 4}, {"click", 2},  {"mouse", 3},   {"message", -1}, {"quit", 0},
  };
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> w;
  int lineNo = 0, lastFrame = firstFrame;
  auto bad = [&](const std::string& what) { return file + ":" + std::to_string(lineNo) + ": " + what; };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!splitWords(line, w)) return bad("unclosed quote");
    if (w.empty()) continue;
    int frame = 0;
    const bool relative = w[0][0] == '+';
    if (!toInt(relative ? w[0].substr(1) : w[0], frame) || frame < 0)
      return bad("a line starts with a frame number (or +N frames after the previous line), not '" + w[0] + "'");
    if (relative) frame += lastFrame;
    if (frame < lastFrame) return bad("frames must not go backwards");
    lastFrame = frame;
    if (w.size() < 2) return bad("missing a verb after the frame number");
    const std::string& verb = w[1];
    const size_t nargs = w.size() - 2;
    int arity = -2;
    if (auto it = builtin.find(verb); it != builtin.end()) arity = it->second;
    else if (auto v = verbs().find(verb); v != verbs().end()) arity = v->second.arity;
    else return bad("unknown verb '" + verb + "'");
    if (arity >= 0 && nargs != static_cast<size_t>(arity))
      return bad("'" + verb + "' takes " + std::to_string(arity) + " argument(s)");
    float f = 0;
    int n = 0;
    TouchPhase ph;
    if (verb == "axis" && !toFloat(w[3], f)) return bad("axis value must be a number");
    if (verb == "button" && w[3] != "down" && w[3] != "up") return bad("button state is down or up");
    if (verb == "touch" && (!toInt(w[2], n) || !toPhase(w[3], ph) || !toFloat(w[4], f) || !toFloat(w[5], f)))
      return bad("touch FINGER began|moved|stationary|ended|cancelled X Y");
    if (verb == "click" && (!toFloat(w[2], f) || !toFloat(w[3], f))) return bad("click X Y");
    if (verb == "mouse" && (!toFloat(w[2], f) || !toFloat(w[3], f) || (w[4] != "down" && w[4] != "up")))
      return bad("mouse X Y down|up");
    if (verb == "message" && (nargs < 2 || nargs > 3)) return bad("message OBJECT METHOD [ARG]");
    events.push_back({frame, std::vector<std::string>(w.begin() + 1, w.end()), lineNo});
  }
  return "";
}

void Input::runScript() {
  const int frame = engine_.time.frameCount;
  while (scriptPos_ < script_.size() && script_[scriptPos_].frame <= frame) {
    const auto& a = script_[scriptPos_++].args;
    const std::string& verb = a[0];
    float x = 0, y = 0;
    int n = 0;
    TouchPhase ph = TouchPhase::Began;
    if (verb == "key") {
      key(intern(a[1]), true)->next = true;
      tapsToRelease_.push_back(a[1]);
    } else if (verb == "keydown") setKey(a[1], true);
    else if (verb == "keyup") setKey(a[1], false);
    else if (verb == "press") pressControl(a[1]);
    else if (verb == "axis") { toFloat(a[2], x); setAxis(a[1], x); }
    else if (verb == "button") setButton(a[1], a[2] == "down");
    else if (verb == "touch") {
      toInt(a[1], n); toPhase(a[2], ph); toFloat(a[3], x); toFloat(a[4], y);
      setTouch(n, ph, {x, y});
    } else if (verb == "click") { toFloat(a[1], x); toFloat(a[2], y); click({x, y}); }
    else if (verb == "mouse") { toFloat(a[1], x); toFloat(a[2], y); setMouse({x, y}, a[3] == "down"); }
    else if (verb == "message") engine_.postMessage(a[1], a[2], a.size() > 3 ? a[3] : std::string());
    else if (verb == "quit") engine_.quit();
    else if (auto v = verbs().find(verb); v != verbs().end())
      v->second.handler(engine_, std::vector<std::string>(a.begin() + 1, a.end()));
  }
}

}  // namespace engine

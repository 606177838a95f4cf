/*
 * Holds the input state a game reads and the text script that can drive it. Setters only stage
 * values or queue events; beginFrame first runs the script events that are due, then turns what
 * was staged into held states, one-frame down and up edges, smoothed axis values, touches, clicks
 * and button presses. endFrame must follow it in each frame, because it releases tapped keys.
 * Script text is parsed whole into events that point at entries of a shared verb table, and each
 * event's action mostly calls the same setters a device would. Keys, axes and buttons are found by
 * interned name and created the first time something sets or configures them.
 */
#include "engine/input/Input.h"

#include "engine/core/ConfigFile.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace engine {
namespace {

// Words separated by blanks; "double quotes" keep blanks inside a word.
bool splitWords(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // A # opens a comment only where a word could start, so a#b stays one word while a #b drops
    // the rest of the line.
    if (i >= line.size() || line[i] == '#') break;
    std::string w;
    // There is no escape for a quote inside quotes. The closing quote ends the word even without a
    // blank after it: "a"b gives two words, a and b. An empty pair gives an empty word.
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
  // The whole word must be used up, so 12x fails although out then holds 12. A leading plus or
  // blank and a value beyond the int range fail as well.
  return ec == std::errc() && p == s.data() + s.size();
}
bool toFloat(const std::string& s, float& out) {
  // For an empty string strtof stops where it began, which is also the end, so the test below
  // would accept it as a number.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // Words such as inf and nan parse, and 1e99 overflows to infinity; the finite test refuses them,
  // so later arithmetic on positions and axes never sees them.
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

bool isNumber(const std::string& s) {
  float f = 0;
  return toFloat(s, f);
}
// Meant for words that isNumber has already accepted, since the result of the conversion is not
// looked at here.
float number(const std::string& s) {
  float f = 0;
  toFloat(s, f);
  return f;
}
bool isUpOrDown(const std::string& s) { return s == "down" || s == "up"; }

// The engine's own verbs. Each checks its words when the script is read, so its action can take
// them as read.
std::vector<InputVerb> engineVerbs() {
  using Words = const std::vector<std::string>&;
  // The checks capture this helper by copy because they live on in the verb table after this
  // function has returned.
  auto fault = [](bool ok, const char* what) { return std::string(ok ? "" : what); };
  // parseScript compares the word count before it calls a check, so checks and actions may index
  // up to that count freely. Only message, with its count of -1, has to test the size itself.
  return {
      {"key", 1, nullptr, [](Engine& e, Words a) { e.input().tapKey(a[0]); }},
      {"keydown", 1, nullptr, [](Engine& e, Words a) { e.input().setKey(a[0], true); }},
      {"keyup", 1, nullptr, [](Engine& e, Words a) { e.input().setKey(a[0], false); }},
      {"press", 1, nullptr, [](Engine& e, Words a) { e.input().pressControl(a[0]); }},
      {"axis", 2, [=](Words a) { return fault(isNumber(a[1]), "axis value must be a number"); },
       [](Engine& e, Words a) { e.input().setAxis(a[0], number(a[1])); }},
      {"button", 2, [=](Words a) { return fault(isUpOrDown(a[1]), "button state is down or up"); },
       [](Engine& e, Words a) { e.input().setButton(a[0], a[1] == "down"); }},
      {"touch", 4,
       [=](Words a) {
         int finger = 0;
         TouchPhase phase;
         return fault(toInt(a[0], finger) && toPhase(a[1], phase) && isNumber(a[2]) && isNumber(a[3]),
                      "touch FINGER began|moved|stationary|ended|cancelled X Y");
       },
       [](Engine& e, Words a) {
         // An event keeps its words as text, so the values parsed by the check are gone and are
         // parsed again here.
         int finger = 0;
         TouchPhase phase = TouchPhase::Began;
         toInt(a[0], finger);
         toPhase(a[1], phase);
         e.input().setTouch(finger, phase, {number(a[2]), number(a[3])});
       }},
      {"click", 2, [=](Words a) { return fault(isNumber(a[0]) && isNumber(a[1]), "click X Y"); },
       [](Engine& e, Words a) { e.input().click({number(a[0]), number(a[1])}); }},
      {"mouse", 3,
       [=](Words a) { return fault(isNumber(a[0]) && isNumber(a[1]) && isUpOrDown(a[2]), "mouse X Y down|up"); },
       [](Engine& e, Words a) { e.input().setMouse({number(a[0]), number(a[1])}, a[2] == "down"); }},
      {"message", -1, [=](Words a) { return fault(a.size() >= 2 && a.size() <= 3, "message OBJECT METHOD [ARG]"); },
       [](Engine& e, Words a) { e.postMessage(a[0], a[1], a.size() > 2 ? a[2] : std::string()); }},
      {"quit", 0, nullptr, [](Engine& e, Words) { e.quit(); }},
  };
}

// Every verb by name, the engine's first: kits add theirs from static initialisers.
std::map<std::string, InputVerb, std::less<>>& verbs() {
  // Built on the first call, so a static initialiser in another source file can register a verb
  // whatever order the files are initialised in, and still finds the engine's verbs in place.
  static std::map<std::string, InputVerb, std::less<>> v = [] {
    std::map<std::string, InputVerb, std::less<>> m;
    for (InputVerb& verb : engineVerbs()) {
      // The name is copied out first, because moving the verb into the table would otherwise empty
      // the string that serves as its key.
      std::string name = verb.name;
      m.emplace(std::move(name), std::move(verb));
    }
    return m;
  }();
  return v;
}

}  // namespace

void registerInputVerb(InputVerb verb) {
  auto& table = verbs();
  if (table.count(verb.name)) {
    log::error("input script verb '" + verb.name + "' is already there; the second one is ignored");
    return;
  }
  std::string name = verb.name;
  table.emplace(std::move(name), std::move(verb));
}

void registerInputVerb(std::string verb, int words, ScriptVerb act) {
  // With no check given, only the number of words is tested when a script is read; the action has
  // to cope with whatever they say.
  registerInputVerb(InputVerb{std::move(verb), words, nullptr, std::move(act)});
}

Input::Input(Engine& engine) : engine_(engine) {
  // These sizes only spare early reallocations and are not limits.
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
    // Starting from the current settings means a key left out of the section, or one with a bad
    // value, keeps what the axis had. With sensitivity 3 and gravity -1, the 3 is applied, the old
    // gravity stays and one fault is reported.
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

// The pointer leads into a vector, so it holds only until another name is created. Use it at once,
// as the setters do, and do not store it.
Input::Key* Input::key(NameId id, bool create) { return entry<Key>(keys_, keyIndex_, id, create); }
const Input::Key* Input::key(std::string_view name) const { return entry<Key>(keys_, keyIndex_, intern(name)); }
Input::Axis* Input::axis(NameId id, bool create) { return entry<Axis>(axes_, axisIndex_, id, create); }
const Input::Axis* Input::axis(std::string_view name) const { return axis(intern(name)); }
const Input::Axis* Input::axis(NameId id) const { return entry<Axis>(axes_, axisIndex_, id); }
Input::NamedButton* Input::button(NameId id, bool create) {
  return entry<NamedButton>(buttons_, buttonIndex_, id, create);
}
const Input::NamedButton* Input::button(std::string_view name) const { return button(intern(name)); }
const Input::NamedButton* Input::button(NameId id) const { return entry<NamedButton>(buttons_, buttonIndex_, id); }

// A name that was never set has no entry and reads as not held; asking does not create one.
bool Input::getKey(std::string_view k) const { auto* p = key(k); return p && p->held; }
bool Input::getKeyDown(std::string_view k) const { auto* p = key(k); return p && p->down; }
bool Input::getKeyUp(std::string_view k) const { auto* p = key(k); return p && p->up; }
float Input::getAxis(std::string_view a) const { return getAxis(intern(a)); }
float Input::getAxisRaw(std::string_view a) const { return getAxisRaw(intern(a)); }
bool Input::getButton(std::string_view b) const { return getButton(intern(b)); }
bool Input::getButtonDown(std::string_view b) const { return getButtonDown(intern(b)); }
bool Input::getButtonUp(std::string_view b) const { return getButtonUp(intern(b)); }
float Input::getAxis(NameId a) const { auto* p = axis(a); return p ? p->value : 0.0f; }
// Skips the smoothing but not the dead zone. It reads the value latched by beginFrame, so a
// setAxis call in mid-frame does not show until the next one.
float Input::getAxisRaw(NameId a) const {
  auto* p = axis(a);
  return p ? (std::abs(p->device) < p->settings.dead ? 0.0f : p->device) : 0.0f;
}
bool Input::getButton(NameId b) const { auto* p = button(b); return p && p->held; }
bool Input::getButtonDown(NameId b) const { auto* p = button(b); return p && p->down; }
bool Input::getButtonUp(NameId b) const { auto* p = button(b); return p && p->up; }

// Only the staged state changes. If a key is set down and up again before the next beginFrame, the
// last call wins and no edge is seen.
void Input::setKey(std::string_view k, bool down) { key(intern(k), true)->next = down; }
void Input::tapKey(std::string_view k) {
  key(intern(k), true)->next = true;
  tapsToRelease_.emplace_back(k);
}
void Input::setAxis(std::string_view a, float v) { axis(intern(a), true)->nextDevice = v; }
// Unlike axis values, settings are not staged: a new dead zone counts for getAxisRaw at once, and
// the smoothed value carries on from where it was.
void Input::configureAxis(std::string_view a, AxisSettings s) { axis(intern(a), true)->settings = s; }
void Input::setButton(std::string_view b, bool down) { button(intern(b), true)->next = down; }
// Touches are queued rather than overwritten, so events from several fingers, or several from one,
// are applied in the order they came.
void Input::setTouch(int finger, TouchPhase phase, glm::vec2 pos) { pendingTouches_.push_back({finger, phase, pos}); }
void Input::setMouse(glm::vec2 pos, bool held) {
  nextMouse_ = pos;
  nextMouseHeld_ = held;
}
void Input::pressControl(std::string path) { presses_.push_back(std::move(path)); }
void Input::click(glm::vec2 pos) { pendingClicks_.push_back(pos); }

void Input::beginFrame() {
  // Runs before anything is latched, so what a script event sets on frame N is visible to the game
  // on frame N.
  runScript();
  const float dt = engine_.time.unscaledDeltaTime;
  for (auto& k : keys_) {
    // Both edges compare the staged state with last frame's held state, so held must be updated
    // last. A key that stays down gives down on its first frame only.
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
      // From 1000 up the step is huge instead of scaled by time, so the axis returns at once even
      // when dt is 0. Below that it glides: gravity 3 and dt 0.1 take 0.5 to 0.2, then to 0, where
      // the clamp keeps it from crossing over.
      const float step = s.gravity >= 1000 ? 1e9f : s.gravity * dt;
      a.value = a.value > 0 ? std::max(0.0f, a.value - step) : std::min(0.0f, a.value + step);
    } else {
      // With snap, a value of 0.5 and a target of -1 restart from 0 and head down in this same
      // step, rather than first working off the 0.5.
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
  // Comes before the queued events are applied, so a finger with no event this frame reads as
  // resting with no movement.
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (auto& p : pendingTouches_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == p.finger; });
    // A finger that begins again replaces its old touch. One not yet known is added whatever its
    // phase, with stationary turned into began; if its first event is ended, it shows for this
    // frame and is removed at the next.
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

  // Clicks are readable for exactly one frame. Those that arrive after this swap wait in the
  // pending list for the next.
  clicks_.swap(pendingClicks_);
  pendingClicks_.clear();
  // The list is swapped out before it is walked, so a control that queues another press while
  // being pressed adds to the other list, and that press waits for the next frame.
  pressing_.swap(presses_);
  presses_.clear();
  for (auto& path : pressing_) {
    SceneObject* o = engine_.find(path);
    engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b) {
      // An object that is there but is no Button (the HUD's touch buttons) is told apart from
      // a wrong or switched-off path, so a script's author knows which to mend.
      log::warning("press " + path +
                   (o ? ": the object there has no Button (a touch button takes a touch in its area)"
                      : ": no active object at that path"));
      continue;
    }
    b->press();
  }
  pressing_.clear();
}

void Input::endFrame() {
  // Stages the release after the game has had its frame: a script's key event on frame 10 reads as
  // down and held on 10, and as up on 11.
  for (auto& name : tapsToRelease_) setKey(name, false);
  tapsToRelease_.clear();
}

std::string Input::loadScript(const std::string& path) {
  // A directory would read as an empty script, a FIFO would never end.
  if (std::string why = notARegularFile(path); !why.empty()) return path + ": " + why;
  std::ifstream in(path);
  if (!in) return path + ": cannot read the input script";
  std::ostringstream s;
  s << in.rdbuf();
  return loadScriptText(s.str(), path);
}

std::string Input::loadScriptText(const std::string& text, const std::string& file) {
  std::vector<ScriptEvent> events;
  // Parsing goes into a local list, so a script with a fault leaves the current one and its
  // position untouched.
  if (std::string e = parseScript(text, file, 0, events); !e.empty()) return e;
  script_ = std::move(events);
  scriptPos_ = 0;
  return "";
}

std::string Input::appendScriptText(const std::string& text, const std::string& file) {
  std::vector<ScriptEvent> events;
  // The last event's frame is taken before the list may be cleared below. After an event on frame
  // 100, +5 means 105, and a plain 90 is refused.
  if (std::string e = parseScript(text, file, script_.empty() ? 0 : script_.back().frame, events); !e.empty()) return e;
  // Events already run are dropped only once all of them have run; until then they stay in front
  // of the new ones and scriptPos_ remains valid.
  if (scriptPos_ == script_.size()) {
    script_.clear();
    scriptPos_ = 0;
  }
  for (auto& e : events) script_.push_back(std::move(e));
  return "";
}

std::string Input::parseScript(const std::string& text, const std::string& file, int firstFrame,
                               std::vector<ScriptEvent>& events) const {
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> w;
  int lineNo = 0, lastFrame = firstFrame;
  auto bad = [&](const std::string& what) { return file + ":" + std::to_string(lineNo) + ": " + what; };
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the carriage return of a Windows line ending, which would otherwise become
    // part of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!splitWords(line, w)) return bad("unclosed quote");
    if (w.empty()) continue;
    int frame = 0;
    // The first word may be an empty quoted one; index 0 then reads the terminating null, and
    // toInt refuses the word below.
    const bool relative = w[0][0] == '+';
    if (!toInt(relative ? w[0].substr(1) : w[0], frame) || frame < 0)
      return bad("a line starts with a frame number (or +N frames after the previous line), not '" + w[0] + "'");
    if (relative) {
      // A frame past the int range would wrap and run at once.
      if (frame > std::numeric_limits<int>::max() - lastFrame)
        return bad("'" + w[0] + "' goes past the last frame a script can name (" +
                   std::to_string(std::numeric_limits<int>::max()) + ")");
      frame += lastFrame;
    }
    // Equal frames are allowed and run in file order. runScript relies on this order, as it stops
    // at the first event that is not yet due.
    if (frame < lastFrame) return bad("frames must not go backwards");
    lastFrame = frame;
    if (w.size() < 2) return bad("missing a verb after the frame number");
    const std::string& verb = w[1];
    const size_t nargs = w.size() - 2;
    const auto v = verbs().find(verb);
    if (v == verbs().end()) return bad("unknown verb '" + verb + "'");
    const InputVerb& entry = v->second;
    if (entry.words >= 0 && nargs != static_cast<size_t>(entry.words))
      return bad("'" + verb + "' takes " + std::to_string(entry.words) + " argument(s)");
    std::vector<std::string> words(w.begin() + 2, w.end());
    if (entry.check)
      if (std::string fault = entry.check(words); !fault.empty()) return bad(fault);
    // The stored pointer stays good while more verbs are registered, because a map does not move
    // its entries when it grows.
    events.push_back({frame, &entry, std::move(words), lineNo});
  }
  return "";
}

void Input::runScript() {
  const int frame = engine_.time.frameCount;
  // Events whose frame has already passed run too, so a script loaded at frame 100 with events on
  // 5 and 10 runs both, in order, at the next input step.
  while (scriptPos_ < script_.size() && script_[scriptPos_].frame <= frame) {
    const ScriptEvent& event = script_[scriptPos_++];
    // A script stands for the device its verb belongs to.
    const std::string& verb = event.verb->name;
    // Verbs not matched here, such as press, click, button and message, leave the style as it was,
    // as does an axis whose name does not start with Joystick.
    if (verb == "touch") style_ = InputStyle::Touch;
    else if (verb.starts_with("key") || verb == "mouse") style_ = InputStyle::KeysAndMouse;
    else if (verb == "axis" && !event.words.empty() && event.words[0].starts_with("Joystick"))
      style_ = InputStyle::Controller;
    event.verb->act(engine_, event.words);
  }
}

}  // namespace engine

/*
 * Moves an animator between named states by rules that compare integer parameters with constants.
 * Waking turns the transition texts into rules of indices and enters the first state. After that,
 * changing a parameter or entering a state puts the animator on its system's due list, and the
 * system's step evaluates just that list, so idle animators cost nothing per frame. State time is
 * not ticked either: it is worked out on demand from the system's shared clock, and folded into a
 * stored value when the animator is switched off.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

void Animator::describe(ClassBuilder<Animator>& c) {
  c.field("parameters", &Animator::parameters)
      .field("states", &Animator::states)
      .field("defaultState", &Animator::defaultState)
      .field("transitions", &Animator::transitions)
      .field("speed", &Animator::speed);
}
OUTPOST_COMPONENT(Animator)

namespace {
// The result is a view into the caller's text. The cast matters because isspace is undefined for
// negative char values.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
}  // namespace

void Animator::engineAwake() {
  if (built_) return;
  built_ = true;
  // With no parameters declared, rules and setInteger may create them by name, starting at 0.
  // Declared parameters must be in place before the rules are parsed, which look them up.
  openParams_ = parameters.empty();
  params_.reserve(parameters.size() + 4);
  for (auto& p : parameters)
    if (findParam(p) < 0) params_.push_back({p, 0});
  for (auto& t : transitions) parseRule(t);
  int first = defaultState.empty() ? (states.empty() ? -1 : 0) : findState(defaultState);
  if (!defaultState.empty() && first < 0) {
    log::warning("Animator on '" + object().name + "': no state '" + defaultState + "' for the default state");
    first = states.empty() ? -1 : 0;
  }
  if (first >= 0) enter(first);
}

void Animator::engineEnable() {
  system_ = &engine().service<AnimatorSystem>();
  system_->add(*this);
}
void Animator::engineDisable() {
  // Must come before remove(), which clears ticking_ and would make the fold do nothing.
  foldTime();
  engine().service<AnimatorSystem>().remove(*this);
}
// A last guard: an animator freed while still ticking leaves the system.
Animator::~Animator() {
  if (system_) system_->remove(*this);
  tellWatcher();
}

void Animator::watchWrites(Handle owner, bool* stale) {
  if (owner == watcher_ && stale == watcherStale_) return;
  // The outgoing watcher is marked stale, as it will hear of no later writes.
  tellWatcher();
  watcher_ = owner;
  watcherStale_ = stale;
}

// The flag is written through a raw pointer, so it must stay valid for as long as the owner's
// handle is alive.
void Animator::tellWatcher() {
  if (watcherStale_ && HandleTable::alive(watcher_)) *watcherStale_ = true;
}

// "Idle -> Run: speed > 3" becomes the indices of Idle, Run and speed with Gt and 3. A faulty text
// is logged and dropped while the others still load. Indices are kept, so reordering states later
// would redirect the rules.
void Animator::parseRule(const std::string& text) {
  auto fault = [&](const char* what) {
    log::warning("Animator on '" + object().name + "': transition '" + text + "': " + what);
  };
  std::string_view s = text;
  const auto arrow = s.find("->");
  const auto colon = s.find(':');
  if (arrow == std::string_view::npos || colon == std::string_view::npos || colon < arrow)
    return fault("expected 'From -> To: parameter == value'");
  const std::string_view from = trim(s.substr(0, arrow));
  const std::string_view to = trim(s.substr(arrow + 2, colon - arrow - 2));
  std::string_view cond = trim(s.substr(colon + 1));
  Rule r{};
  r.from = from == "Any" ? -1 : findState(from);
  // -1 stands both for Any and for a state not found, so the name is tested again.
  if (r.from < 0 && from != "Any") return fault("unknown state on the left");
  r.to = findState(to);
  if (r.to < 0) return fault("unknown state on the right");
  static constexpr std::pair<std::string_view, Op> ops[] = {{"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}};
  size_t at = std::string_view::npos;
  size_t len = 0;
  for (auto& [tok, op] : ops) {
    if (auto p = cond.find(tok); p != std::string_view::npos) {
      at = p;
      len = tok.size();
      r.op = op;
      break;
    }
  }
  if (at == std::string_view::npos) return fault("expected one of == != < >");
  const std::string_view name = trim(cond.substr(0, at));
  const std::string_view num = trim(cond.substr(at + len));
  if (name.empty()) return fault("no parameter name");
  // The whole text must be consumed: "speed <= 3" matches "<", leaves "= 3" and is refused here.
  // Numbers too big for the type are refused as well.
  auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), r.value);
  if (ec != std::errc() || end != num.data() + num.size()) return fault("the value is not an integer");
  r.param = findParam(name);
  if (r.param < 0) {
    if (!openParams_) return fault("undeclared parameter");
    // Comes after the other checks, so a refused rule leaves no parameter behind.
    params_.push_back({std::string(name), 0});
    r.param = static_cast<int>(params_.size()) - 1;
  }
  rules_.push_back(r);
}

int Animator::findState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i] == name) return static_cast<int>(i);
  return -1;
}

int Animator::findParam(std::string_view name) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Builds the animator first if needed, so parameters can be set before it wakes. An undeclared
// name gives -1 and is warned about once.
int Animator::paramFor(std::string_view name) {
  if (!built_) awake();
  if (int i = findParam(name); i >= 0) return i;
  if (openParams_) {
    params_.push_back({std::string(name), 0});
    return static_cast<int>(params_.size()) - 1;
  }
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    log::warning("Animator on '" + object().name + "': no parameter '" + std::string(name) + "'");
  }
  return -1;
}

void Animator::setInteger(std::string_view name, int value) {
  const int i = paramFor(name);
  if (i < 0) return;
  // The watcher is told even when the value stays the same; an equal value just queues no
  // evaluation.
  tellWatcher();
  if (params_[i].value == value) return;
  params_[i].value = value;
  markDue();
}

int Animator::getInteger(std::string_view name) const {
  const int i = findParam(name);
  return i >= 0 ? params_[i].value : 0;
}

bool Animator::hasParameter(std::string_view name) const { return findParam(name) >= 0; }

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return current_ >= 0 ? states[current_] : none;
}

void Animator::play(std::string_view state) {
  if (int s = findState(state); s >= 0) enter(s);
}

void Animator::enter(int state) {
  current_ = state;
  stateTime_ = 0;
  // ticking_ implies that system_ is set, since add() sets both.
  if (ticking_) since_ = system_->clock_;
  ++transitionCount_;
  markDue();  // the new state's own rules may hold
}

float Animator::stateTime() const {
  // With 0.5 stored, since_ at 10, the clock at 10.25 and speed 2, this gives 1.0.
  return ticking_ ? stateTime_ + static_cast<float>((system_->clock_ - since_) * speed) : stateTime_;
}

void Animator::foldTime() {
  if (!ticking_) return;
  stateTime_ = stateTime();
  since_ = system_->clock_;
}

void Animator::markDue() {
  // due_ keeps an animator from being listed twice.
  if (!ticking_ || due_) return;  // switching on marks it due
  due_ = true;
  system_->due_.push_back(this);
}

bool Animator::holds(const Rule& r) const {
  const int v = params_[r.param].value;
  switch (r.op) {
    case Op::Eq: return v == r.value;
    case Op::Ne: return v != r.value;
    case Op::Lt: return v < r.value;
    case Op::Gt: return v > r.value;
  }
  return false;
}

// Takes at most one transition. Any rules go first and skip the current state, or they would
// restart it every step while they hold. Within each group the earlier rule wins.
bool Animator::evaluate() {
  if (current_ < 0) return false;
  for (auto& r : rules_)
    if (r.from < 0 && r.to != current_ && holds(r)) return enter(r.to), true;
  for (auto& r : rules_)
    if (r.from == current_ && holds(r)) return enter(r.to), true;
  return false;
}

// ---- system ----------------------------------------------------------------------------------

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
  live_.reserve(64);
  due_.reserve(64);
  engine_.addSystem(FramePhase::AfterUpdate, system_order::kAnimators, [this] { step(); });
}

void AnimatorSystem::add(Animator& a) {
  if (a.ticking_) return;
  live_.push_back(&a);
  a.system_ = this;
  a.ticking_ = true;
  // Starting from the present clock leaves the time spent switched off out of the state time.
  a.since_ = clock_;
  a.markDue();  // parameters may have changed while it was off
}

void AnimatorSystem::remove(Animator& a) {
  if (!a.ticking_) return;
  std::erase(live_, &a);
  if (a.due_) std::erase(due_, &a);
  a.due_ = false;
  a.ticking_ = false;
}

// Time first, then the rules: a state entered in this step starts at time 0.
void AnimatorSystem::step() {
  clock_ += engine_.time.deltaTime;
  size_t kept = 0;
  for (Animator* a : due_) {
    // due_ is still true during evaluate(), so enter() cannot append to the list being walked.
    // Animators that moved are packed to the front and looked at again next step.
    if (a->evaluate()) due_[kept++] = a;  // a chain of rules goes on next step
    else a->due_ = false;
  }
  due_.resize(kept);
}

}  // namespace engine

// Animators: a character's animation state machine. Integer parameters by name drive
// transitions between named states; the states, the default state and the transitions are
// scene data. Headless runs keep the state and its time (the desktop front end poses meshes
// from them).
//
//   - type: Animator
//     parameters: [currentState]
//     states: [Idle, Walk, Run]
//     defaultState: Idle
//     transitions: ["Any -> Walk: currentState == 3", "Walk -> Idle: currentState != 3"]
//
// A transition reads "From -> To: parameter OP value" with OP one of == != < > and From a state
// name or "Any". Transitions are evaluated once per frame after the per-frame steps, at most one
// per animator and frame: the first "Any" rule that leads elsewhere, then the current state's own
// rules in scene order. A switched-off animator keeps its state and pose and evaluates nothing.
//
// A frame costs nothing for an animator whose parameters and state did not change: the rules
// depend on nothing else, so only animators with a change are evaluated (until a frame fires no
// rule), and the state time is read from the system's clock. A change of `speed` counts from the
// state's entry or the animator's switch-on, whichever came last.
#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class AnimatorSystem;

class Animator final : public Component {
 public:
  std::vector<std::string> parameters;   // integer parameters (start at 0); empty: any name is taken
  std::vector<std::string> states;       // state names of the first (only) layer
  std::string defaultState;              // entered when created; empty: the first state
  std::vector<std::string> transitions;  // rules, see above
  float speed = 1;                       // playback speed (state time runs at speed x game time)
  static void describe(ClassBuilder<Animator>& c);

  ~Animator() override;

  // Integer parameters. An undeclared name (when parameters are declared) logs one line per
  // name and changes nothing; reading it gives 0.
  void setInteger(std::string_view name, int value);
  [[nodiscard]] int getInteger(std::string_view name) const;
  [[nodiscard]] bool hasParameter(std::string_view name) const;
  // A caller that keeps what it last set here can be told when that may no longer hold, instead
  // of reading the animator every frame to find out: `*stale` turns true at every later write
  // that reaches a parameter, when another caller starts watching, and when the animator goes
  // away. One watcher at a time; `owner` is its handle, so a watcher that has gone is never
  // written.
  void watchWrites(Handle owner, bool* stale);

  // The current state of the first layer ("" when the animator has no states).
  [[nodiscard]] const std::string& currentStateName() const;
  [[nodiscard]] bool isInState(std::string_view name) const { return currentStateName() == name; }
  // Seconds (scaled by `speed`) since the current state was entered.
  [[nodiscard]] float stateTime() const;
  // States entered since creation, the default one included (tests read it).
  [[nodiscard]] int transitionCount() const { return transitionCount_; }
  // Enters a state at once (-1 if unknown: nothing changes).
  void play(std::string_view state);


 private:
  void engineAwake() override;
  void engineEnable() override;
  void engineDisable() override;
  friend class AnimatorSystem;
  AnimatorSystem* system_ = nullptr;  // where it ticks while enabled
  enum class Op : uint8_t { Eq, Ne, Lt, Gt };
  struct Param {
    std::string name;
    int value = 0;
  };
  struct Rule {
    int from;   // -1: any state
    int to;
    int param;  // index in params_
    Op op;
    int value;
  };
  [[nodiscard]] int findState(std::string_view name) const;
  [[nodiscard]] int findParam(std::string_view name) const;
  int paramFor(std::string_view name);  // declares it when declarations are open
  void parseRule(const std::string& text);
  void enter(int state);
  [[nodiscard]] bool holds(const Rule& r) const;
  bool evaluate();   // fires at most one rule; true if one fired
  void markDue();    // something the rules read changed: evaluate at the next step
  void foldTime();   // brings stateTime_ up to the system's clock
  void tellWatcher();

  std::vector<Param> params_;
  std::vector<Rule> rules_;
  std::vector<std::string> warned_;  // undeclared names already reported
  bool openParams_ = true;
  bool built_ = false;
  int current_ = -1;
  float stateTime_ = 0;  // up to since_
  double since_ = 0;     // the system's clock when stateTime_ was last brought up to date
  bool ticking_ = false; // in the system's live list
  bool due_ = false;     // in the system's list of animators to evaluate
  int transitionCount_ = 0;
  Handle watcher_;
  bool* watcherStale_ = nullptr;
};

// Every live animator of an engine, stepped once per frame after the per-frame steps.
class AnimatorSystem {
 public:
  explicit AnimatorSystem(Engine& engine);
  void add(Animator& a);
  void remove(Animator& a);
  void step();
  [[nodiscard]] size_t size() const { return live_.size(); }
  // Scaled game time summed over the steps: state times are read from it.
  [[nodiscard]] double clock() const { return clock_; }

 private:
  friend class Animator;
  Engine& engine_;
  std::vector<Animator*> live_;
  std::vector<Animator*> due_;  // those whose rules may fire
  double clock_ = 0;
};

}  // namespace engine

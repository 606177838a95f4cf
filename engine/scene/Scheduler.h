// One time-ordered queue of delayed calls and routine wake-ups, in game time. Every entry names
// its target by handle, so pending calls die with their component.
#pragma once

#include "engine/core/Time.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;

class Scheduler {
 public:
  explicit Scheduler(const Time& time);
  ~Scheduler();

  // Calls `method` on `target` after `delay` seconds; then every `repeat` seconds if repeat > 0.
  void invoke(Component& target, const MethodInfo& method, float delay, float repeat = 0);
  void cancel(Component& target);                            // all its pending calls
  void cancel(Component& target, const MethodInfo& method);  // pending calls of one method
  [[nodiscard]] bool isInvoking(const Component& target, const MethodInfo& method) const;

  // Runs `routine` until its first wait, then resumes it when the wait is over.
  void start(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);

  // Frame step: fires everything due by now, in due order; entries added meanwhile wait.
  void runDue();
  [[nodiscard]] size_t pendingCount() const { return queue_.size(); }

  // Used by the awaitables of a running routine.
  static Scheduler* running();
  void resumeAfter(double seconds);
  void resumeNextFrame();

 private:
  struct Entry {
    double due;
    uint64_t seq;
    Component* target;      // valid only while `handle` is alive
    Handle handle;
    const MethodInfo* method;  // null: a routine wake-up (or a cancelled call)
    uint32_t epoch;
    float repeat;
    uint32_t routine;       // slot in routines_ for wake-ups
    uint32_t routineGen;
    int minFrame = 0;       // not before this frame (next-frame waits)
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct RoutineSlot {
    Routine::Handle coro;
    Component* owner = nullptr;
    Handle ownerHandle;
    uint32_t gen = 1;
  };

  void push(Entry e);
  void resume(uint32_t slot);
  void finish(uint32_t slot);

  const Time& time_;
  std::vector<Entry> queue_;    // a min-heap on (due, seq)
  std::vector<Entry> deferred_; // due now but added during this step
  uint64_t seq_ = 0;
  std::vector<RoutineSlot> routines_;
  std::vector<uint32_t> freeRoutines_;
  uint32_t current_ = 0;  // routine being resumed (0: none)
};

}  // namespace engine

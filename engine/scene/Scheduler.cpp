/*
 * Runs delayed method calls and suspended coroutines from one heap of timed entries. invoke and
 * the waits of routines push entries, and runDue takes out those that are due. Each entry carries
 * a handle plus the target's epoch or the routine slot's generation, so most cancelling just makes
 * these differ and leaves the stale entry to be dropped when it comes up. While a routine runs,
 * resume records the scheduler and slot, which is how a wait inside it finds where to queue
 * itself.
 */
#include "engine/scene/Scheduler.h"

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace engine {
namespace {
thread_local Scheduler* g_running = nullptr;
constexpr double kEpsilon = 1e-7;  // fixed frame steps must not miss a due time by rounding
}  // namespace

Scheduler::Scheduler(const Time& time) : time_(time) {
  queue_.reserve(1024);
  deferred_.reserve(64);
  routines_.resize(1);  // slot 0 means none
}

Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r.coro) r.coro.destroy();
}

void Scheduler::push(Entry e) {
  e.seq = seq_++;
  queue_.push_back(e);
  std::push_heap(queue_.begin(), queue_.end(), Later{});
}

// A negative delay counts as 0. The handle is stored beside the pointer so that runDue can tell
// whether the target still exists before touching it.
void Scheduler::invoke(Component& target, const MethodInfo& method, float delay, float repeat) {
  push({time_.time + std::max(0.0f, delay), 0, &target, target.handle(), &method, target.invokeEpoch_, repeat, 0, 0});
}

// Queued calls hold the old epoch, so raising it makes them stale without a search; calls made
// afterwards carry the new one. Routines are not affected.
void Scheduler::cancel(Component& target) { ++target.invokeEpoch_; }

// Entries are blanked in place, since taking them from the middle would break the heap order.
void Scheduler::cancel(Component& target, const MethodInfo& method) {
  for (auto& e : queue_)
    if (e.handle == target.handle() && e.method == &method) e.method = nullptr, e.routine = 0;
}

bool Scheduler::isInvoking(const Component& target, const MethodInfo& method) const {
  for (auto& e : queue_)
    if (e.handle == target.handle() && e.method == &method && e.epoch == target.invokeEpoch_) return true;
  return false;
}

void Scheduler::start(Component& owner, Routine routine) {
  // From here the scheduler owns the coroutine and destroys it in finish or in the destructor.
  Routine::Handle h = routine.release();
  if (!h) return;
  uint32_t slot;
  if (!freeRoutines_.empty()) {
    slot = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.emplace_back();
  }
  RoutineSlot& r = routines_[slot];
  r.coro = h;
  r.owner = &owner;
  r.ownerHandle = owner.handle();
  resume(slot);
}

void Scheduler::stopRoutines(const Component& owner) {
  for (uint32_t i = 1; i < routines_.size(); ++i)
    if (routines_[i].coro && routines_[i].ownerHandle == owner.handle()) finish(i);
}

void Scheduler::finish(uint32_t slot) {
  RoutineSlot& r = routines_[slot];
  if (!r.coro) return;
  if (slot == current_) {
    // Stopped from inside itself: it must not be resumed again, and is freed once it suspends.
    r.ownerHandle = {};
    // A coroutine cannot be destroyed while it is executing. When it next suspends, resume finds
    // the cleared handle not alive and calls finish again, by then with current_ restored.
    return;
  }
  r.coro.destroy();
  r.coro = {};
  r.owner = nullptr;
  r.ownerHandle = {};
  // Entries still queued for the old routine hold the previous generation, so they cannot wake a
  // new routine that reuses the slot.
  ++r.gen;
  freeRoutines_.push_back(slot);
}

void Scheduler::resume(uint32_t slot) {
  // A routine may start another one while it runs, so the outer scheduler and slot are saved and
  // put back.
  Scheduler* outer = g_running;
  const uint32_t outerSlot = current_;
  g_running = this;
  current_ = slot;
  Routine::Handle h = routines_[slot].coro;
  Component* owner = routines_[slot].owner;
  h.resume();
  g_running = outer;
  current_ = outerSlot;
  // The slot is looked up again because routines started during the resume may have grown
  // routines_ and moved it.
  RoutineSlot& r = routines_[slot];
  if (h.done() || !HandleTable::alive(r.ownerHandle)) {
    // The error report uses the owner, so it is made only while the owner is alive.
    if (h.done() && h.promise().error && HandleTable::alive(r.ownerHandle))
      reportError(*owner, "routine", h.promise().error);
    finish(slot);
  }
}

Scheduler* Scheduler::running() { return g_running; }

void Scheduler::resumeAfter(double seconds) {
  const RoutineSlot& r = routines_[current_];
  push({time_.time + std::max(0.0, seconds), 0, r.owner, r.ownerHandle, nullptr, 0, 0, current_, r.gen});
}

void Scheduler::resumeNextFrame() {
  const RoutineSlot& r = routines_[current_];
  Entry e{time_.time, 0, r.owner, r.ownerHandle, nullptr, 0, 0, current_, r.gen};
  // The due time is already reached, so the frame number does the holding back: a wait begun in
  // frame 10 resumes in frame 11 at the earliest.
  e.minFrame = time_.frameCount + 1;
  push(e);
}

void Scheduler::runDue() {
  // Only entries queued before this step may run. If seq_ is 8 here, an entry numbered 8 is put
  // aside, so a routine that waits 0 seconds in a loop cannot keep this step going forever.
  const uint64_t limit = seq_;
  while (!queue_.empty() && queue_.front().due <= time_.time + kEpsilon) {
    std::pop_heap(queue_.begin(), queue_.end(), Later{});
    Entry e = queue_.back();
    queue_.pop_back();
    if (e.seq >= limit || e.minFrame > time_.frameCount) {  // added during this step, or a next-frame wait
      deferred_.push_back(e);
      continue;
    }
    if (!HandleTable::alive(e.handle)) continue;
    if (e.method) {
      if (e.epoch != e.target->invokeEpoch_) continue;
      if (e.repeat > 0) {
        Entry next = e;
        // Counting from the planned time avoids drift: a call due at 2.0 with a repeat of 0.5 is
        // next due at 2.5, even if it ran at 2.01. It is queued before the call, so the method can
        // cancel its own repetition.
        next.due = e.due + e.repeat;
        push(next);
      }
      runCallback(*e.target, e.method->name.c_str(), [&] { e.method->call(*e.target, {}); });
    } else if (e.routine && e.routine < routines_.size() && routines_[e.routine].gen == e.routineGen &&
               routines_[e.routine].coro) {
      resume(e.routine);
    }
  }
  // Entries put aside return only after the loop, which would otherwise pop them again at once.
  for (auto& e : deferred_) {
    queue_.push_back(e);
    std::push_heap(queue_.begin(), queue_.end(), Later{});
  }
  deferred_.clear();
}

// The scheduler knows the waiting routine by its current slot, so the handle is not used. Outside
// a scheduler's resume there is none running, and nothing is queued.
void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
  if (Scheduler* s = Scheduler::running()) s->resumeAfter(seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<>) const {
  if (Scheduler* s = Scheduler::running()) s->resumeNextFrame();
}

}  // namespace engine

#include "engine/scene/Lifecycle.h"

#include "engine/core/Prefetch.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {
constexpr uint32_t kHookOf[] = {HookUpdate, HookLateUpdate, HookGui};
constexpr const char* kNameOf[] = {"update", "lateUpdate", "onGUI"};
constexpr int kLists = 3;  // render hooks are called by the camera on its own object
constexpr size_t kStride = 4;  // entries between the update walk's stages (askAhead)
}  // namespace

// The update walk asks ahead in three stages, each kStride entries after the one before: the
// component's first line, then (once that is in) its own lines and its object, then what those
// point at. By the time the walk reaches the component, its step finds its memory in the cache.
// Only for entries at least 3 * kStride from the list's end (the walk's last few are not asked).
inline void Lifecycle::askAhead(const std::vector<Component*>& v, size_t k) {
  if (const Component* c = v[k + 3 * kStride]) prefetchLines(c, sizeof(Component));
  if (const Component* c = v[k + 2 * kStride]; c && c->aheadOfUpdate_) c->aheadOfUpdate(0);
  if (const Component* c = v[k + kStride]; c && c->aheadOfUpdate_) c->aheadOfUpdate(1);
}

void Lifecycle::add(Component& c) {
  const uint32_t hooks = c.classInfo().hooks;
  c.aheadOfUpdate_ = (hooks & HookAheadOfUpdate) != 0;
  for (int i = 0; i < kLists; ++i) {
    if (!(hooks & kHookOf[i]) || c.slots_[i] >= 0) continue;
    c.slots_[i] = static_cast<int32_t>(lists_[i].size());
    const bool parked = i == 0 && c.updateParked_;
    lists_[i].push_back(parked ? nullptr : &c);
    if (i == 0) parked_.push_back(parked ? &c : nullptr);
  }
}

void Lifecycle::remove(Component& c) {
  for (int i = 0; i < kLists; ++i) {
    if (c.slots_[i] < 0) continue;
    lists_[i][c.slots_[i]] = nullptr;
    if (i == 0) parked_[c.slots_[0]] = nullptr;
    c.slots_[i] = -1;
    dirty_[i] = true;
  }
}

void Lifecycle::park(Component& c, bool parked) {
  const auto k = static_cast<size_t>(c.slots_[0]);
  lists_[0][k] = parked ? nullptr : &c;
  parked_[k] = parked ? &c : nullptr;
}

void Lifecycle::compact(int list) {
  auto& v = lists_[list];
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r) {
    Component* c = v[r];
    Component* p = list == 0 ? parked_[r] : nullptr;
    if (!c && !p) continue;
    v[w] = c;
    if (list == 0) parked_[w] = p;
    (c ? c : p)->slots_[list] = static_cast<int32_t>(w);
    ++w;
  }
  v.resize(w);
  if (list == 0) parked_.resize(w);
  dirty_[list] = false;
}

void Lifecycle::queueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  starts_.emplace_back(&c);
}

void Lifecycle::runStarts() {
  if (starts_.empty()) return;
  startsRunning_.swap(starts_);
  for (auto& ref : startsRunning_) {
    Component* c = ref.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_) continue;
    if (!c->live_) continue;  // re-queued when it goes live
    c->started_ = true;
    runCallback(*c, "start", [c] { c->start(); });
  }
  startsRunning_.clear();
}

void Lifecycle::run(Step step, void (*beforeEach)(void*), void* context) {
  const int i = static_cast<int>(step);
  if (dirty_[i]) compact(i);
  auto& v = lists_[i];
  const size_t n = v.size();  // components that go live during the loop wait for the next frame
  if (g_callbackProbe) {
    for (size_t k = 0; k < n; ++k) {
      Component* c = v[k];
      if (!c || !c->started_) continue;
      if (beforeEach) beforeEach(context);
      runCallback(*c, kNameOf[i], [c, step] { call(*c, step); });
    }
    return;
  }
  // One try block around the whole loop, re-entered after a failing component: the common
  // path is a plain loop of virtual calls.
  size_t k = 0;
  while (k < n) {
    try {
      switch (step) {
        case Step::Update:
          for (; k + 3 * kStride < n; ++k) {
            askAhead(v, k);
            if (Component* c = v[k]; c && c->started_) c->update();
          }
          for (; k < n; ++k)
            if (Component* c = v[k]; c && c->started_) c->update();
          break;
        case Step::LateUpdate:
          for (; k < n; ++k)
            if (Component* c = v[k]; c && c->started_) c->lateUpdate();
          break;
        default:
          for (; k < n; ++k)
            if (Component* c = v[k]; c && c->started_) {
              if (beforeEach) beforeEach(context);
              c->onGUI();
            }
          break;
      }
    } catch (...) {
      if (Component* c = v[k]) reportError(*c, kNameOf[i], std::current_exception());
      ++k;
    }
  }
}

void Lifecycle::call(Component& c, Step step) {
  switch (step) {
    case Step::Update: c.update(); break;
    case Step::LateUpdate: c.lateUpdate(); break;
    default: c.onGUI(); break;
  }
}

}  // namespace engine

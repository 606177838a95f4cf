// Weak references to scene objects and components: a reference to something destroyed reads
// as null instead of dangling, so a delayed call or a stored target never touches freed memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Prefetch.h"

namespace engine {

struct Handle {
  uint32_t slot = 0;  // 0: nothing
  uint32_t gen = 0;
  friend bool operator==(Handle, Handle) = default;
};

// Process-wide table of live slots. Main thread only.
class HandleTable {
 public:
  static Handle acquire();
  static void release(Handle h);
  static bool alive(Handle h) {
    const std::vector<uint32_t>& g = gens();
    return h.slot != 0 && h.slot < g.size() && g[h.slot] == h.gen;
  }
  // Starts loading the entry alive() will read, for walks that know their next references.
  static void prefetch(Handle h) {
    const std::vector<uint32_t>& g = gens();
    if (h.slot < g.size()) __builtin_prefetch(&g[h.slot]);
  }

 private:
  // Inline: every reference read asks it, many times a frame.
  static std::vector<uint32_t>& gens() {
    static std::vector<uint32_t> g(1, 0);
    return g;
  }
};

// Base of everything a Ref may point to.
class Tracked {
 public:
  Tracked() : handle_(HandleTable::acquire()) {}
  Tracked(const Tracked&) : handle_(HandleTable::acquire()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  ~Tracked() { HandleTable::release(handle_); }
  [[nodiscard]] Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), h_(p ? p->handle() : Handle{}) {}
  Ref(T& p) : Ref(&p) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  [[nodiscard]] T* get() const { return HandleTable::alive(h_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Starts loading what get() and the first use will read; a walk calls it a few entries ahead
  // (the loads of scattered objects then overlap instead of waiting one after another). A stale
  // reference only wastes the load.
  void prefetch(std::size_t bytes = 1) const {
    HandleTable::prefetch(h_);
    prefetchLines(ptr_, bytes);
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  Handle h_;
};

}  // namespace engine

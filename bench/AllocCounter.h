// Counts heap allocations (our own new; see HeapTrace.h for their call stacks): include in exactly
// one benchmark source per program.
#pragma once

#include "HeapTrace.h"
#include "engine/scene/ObjectMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

// These operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench {
inline std::atomic<long> g_allocations{0};
// Scene objects and components come from their own chunks (engine/scene/ObjectMemory.h): counted too.
inline long allocations() {
  return g_allocations.load(std::memory_order_relaxed) + engine::objectmemory::blocksHandedOut();
}
}  // namespace bench

void* operator new(std::size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  bench::traceAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  bench::traceAllocation();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

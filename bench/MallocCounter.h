// Counts every heap allocation of the program, the libraries' included (Bullet and Detour call
// malloc directly): malloc, calloc and realloc themselves are replaced and hand over to glibc's.
// While bench::g_traceHeap is set, each allocation also prints its call stack on standard error
// (addr2line -f -C -e PROGRAM ADDRESS names the frames): how an allocating frame is found.
// Include in exactly one source of a benchmark program (not together with AllocCounter.h).
#pragma once

#include <atomic>
#include <cstddef>

#include "HeapTrace.h"
#include "engine/scene/ObjectMemory.h"

namespace bench {
inline std::atomic<long> g_heapAllocations{0};
// Scene objects and components come from their own chunks (engine/scene/ObjectMemory.h): counted too.
inline long heapAllocations() {
  return g_heapAllocations.load(std::memory_order_relaxed) + engine::objectmemory::blocksHandedOut();
}
inline void countHeap() {
  g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
  traceAllocation();
}
}  // namespace bench

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n) {
  bench::countHeap();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  bench::countHeap();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  bench::countHeap();
  return __libc_realloc(p, n);
}
}

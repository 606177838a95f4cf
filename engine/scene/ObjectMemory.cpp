#include "engine/scene/ObjectMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define OUTPOST_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OUTPOST_PLAIN_HEAP 1
#endif
#endif

namespace engine::objectmemory {

namespace {

constexpr std::size_t kGranule = 16;  // the alignment of every block, as from the heap
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kChunk = std::size_t{2} << 20;

struct Pool {
  std::mutex mutex;
  void* free[kClasses] = {};  // each free block holds the next one's address in its first bytes
  char* next = nullptr;
  char* end = nullptr;
  std::size_t inUse = 0;
};

std::atomic<long> handedOut{0};  // from chunks only; heap blocks are counted by the heap

// Never destroyed: objects kept across loads may go after static destructors have run.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

// A chunk aligned to its size, so the kernel can back it with one huge page.
[[maybe_unused]] char* newChunk() {
  void* raw = mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto begin = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (begin + kChunk - 1) & ~(kChunk - 1);
  if (aligned > begin) munmap(raw, aligned - begin);
  if (const std::uintptr_t tail = begin + 2 * kChunk - (aligned + kChunk))
    munmap(reinterpret_cast<void*>(aligned + kChunk), tail);
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(aligned), kChunk, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<char*>(aligned);
}

}  // namespace

void* allocate(std::size_t size) {
#ifdef OUTPOST_PLAIN_HEAP
  return ::operator new(size);
#else
  if (size > kLargest) return ::operator new(size);
  const std::size_t cls = size == 0 ? 0 : (size - 1) / kGranule;
  const std::size_t bytes = (cls + 1) * kGranule;
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  void* block = p.free[cls];
  if (block) {
    std::memcpy(&p.free[cls], block, sizeof(void*));
  } else {
    if (!p.next || static_cast<std::size_t>(p.end - p.next) < bytes) {
      char* chunk = newChunk();
      if (!chunk) throw std::bad_alloc();
      p.next = chunk;  // the rest of the old chunk stays unused
      p.end = chunk + kChunk;
    }
    block = p.next;
    p.next += bytes;
  }
  p.inUse += bytes;
  handedOut.fetch_add(1, std::memory_order_relaxed);
  return block;
#endif
}

void release(void* block, std::size_t size) noexcept {
#ifdef OUTPOST_PLAIN_HEAP
  ::operator delete(block);
  (void)size;
#else
  if (!block) return;
  if (size > kLargest) return ::operator delete(block);
  const std::size_t cls = size == 0 ? 0 : (size - 1) / kGranule;
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  std::memcpy(block, &p.free[cls], sizeof(void*));
  p.free[cls] = block;
  p.inUse -= (cls + 1) * kGranule;
#endif
}

bool pooled() noexcept {
#ifdef OUTPOST_PLAIN_HEAP
  return false;
#else
  return true;
#endif
}

long blocksHandedOut() noexcept { return handedOut.load(std::memory_order_relaxed); }

std::size_t freeBlocks(std::size_t size) noexcept {
#ifdef OUTPOST_PLAIN_HEAP
  (void)size;
  return 0;
#else
  if (size > kLargest) return 0;
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  std::size_t n = 0;
  for (void* b = p.free[size == 0 ? 0 : (size - 1) / kGranule]; b; ++n) std::memcpy(&b, b, sizeof(void*));
  return n;
#endif
}

std::size_t inUse() noexcept {
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  return p.inUse;
}

}  // namespace engine::objectmemory

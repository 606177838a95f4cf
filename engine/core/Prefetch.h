// Loads started ahead of use. The engine's per-frame walks (dispatch, colliders following their
// objects, agents writing theirs back) know their next entries; at thousands of soldiers those
// entries' objects are scattered far beyond the caches, and a walk that asks for them a few
// entries early overlaps the waits instead of taking them one after another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Every cache line of [p, p + bytes). A hint: it never faults, whatever p is.
inline void prefetchLines(const void* p, std::size_t bytes) {
  const auto first = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{63};
  const auto last = reinterpret_cast<std::uintptr_t>(p) + (bytes ? bytes - 1 : 0);
  for (std::uintptr_t line = first; line <= last; line += 64) __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace engine

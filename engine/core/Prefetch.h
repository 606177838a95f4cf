// Loads started ahead of use. The engine's per-frame walks (dispatch, colliders following their
// objects, agents writing theirs back) know their next entries; at thousands of soldiers those
// entries' objects are scattered far beyond the caches, and a walk that asks for them a few
// entries early overlaps the waits instead of taking them one after another.
#pragma once

#include <cstddef>

namespace engine {

// Every cache line of [p, p + bytes). A hint: it never faults, whatever p is. One prefetch per
// 64 bytes and one at the end, whatever the alignment: with a constant size the loop unrolls.
// A null p (an empty reference) asks for nothing: offsets from null are not even computed.
inline void prefetchLines(const void* p, std::size_t bytes) {
  if (!p) return;
  const char* c = static_cast<const char*>(p);
  for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
  if (bytes > 1) __builtin_prefetch(c + bytes - 1);
}

}  // namespace engine

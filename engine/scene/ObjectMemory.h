// Memory for scene objects and components. A level of a thousand soldiers is some fifty thousand
// small blocks that every frame walks; from the general heap they lie scattered among strings
// and vectors, and a frame spends more time waiting for memory than computing. Here they are cut
// in creation order from 2 MB chunks (huge pages where the kernel gives them), so that a
// soldier's objects and components lie side by side, and freed blocks are reused by size.
// Main thread or not, a lock guards it; blocks over 1 KB and sanitizer builds use the heap.
// Unlike the settings and services, which each engine owns, this memory is the process's on
// purpose: an object kept across loads may outlive the engine it was made in, and its blocks
// must stay valid until it is freed.
#pragma once

#include <cstddef>

namespace engine::objectmemory {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

// False in sanitizer builds, where every block is the heap's (so that misuse is still caught).
[[nodiscard]] bool pooled() noexcept;
// Bytes handed out from chunks and not yet released (tests read it).
[[nodiscard]] std::size_t inUse() noexcept;
// Freed blocks of `size`'s class waiting to be handed out again (the next blocks of that size
// come from them, wherever they lie, before the chunk's fresh end).
[[nodiscard]] std::size_t freeBlocks(std::size_t size) noexcept;
// Blocks cut from chunks or taken from the free lists since start (the heap counts its own):
// allocation counters add it, so that making an object counts wherever its memory comes from.
[[nodiscard]] long blocksHandedOut() noexcept;

}  // namespace engine::objectmemory

// Bullet's memory goes through the physics module's free lists: a freed block of a size comes
// back for the next block of that size (so a steady frame takes nothing from the heap), blocks
// keep Bullet's alignment, and big or over-aligned ones pass to the heap and back.
#include "engine/physics/PhysicsWorld.h"

#include <bullet/LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(BulletMemory, AFreedBlockComesBackForTheNextOfItsSizeAndAlignmentsHold) {
  engine::PhysicsWorld world;  // the module is linked in, its allocator installed
  for (int size : {1, 16, 48, 100, 256}) {
    void* a = btAlignedAlloc(size, 16);
    void* b = btAlignedAlloc(size, 16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u) << size;
    btAlignedFree(a);
    btAlignedFree(b);
    EXPECT_EQ(btAlignedAlloc(size, 16), b) << "the last block freed comes back first, size " << size;
    EXPECT_EQ(btAlignedAlloc(size, 16), a) << size;
    btAlignedFree(a);
    btAlignedFree(b);
  }
  std::vector<void*> big;
  for (int align : {16, 64, 128}) {
    void* p = btAlignedAlloc(5000, align);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(align), 0u) << align;
    big.push_back(p);
  }
  void* overAligned = btAlignedAlloc(32, 64);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(overAligned) % 64, 0u);
  big.push_back(overAligned);
  for (void* p : big) btAlignedFree(p);
}

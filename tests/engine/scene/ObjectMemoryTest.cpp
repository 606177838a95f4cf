// Scene objects and components come from chunks in creation order, freed blocks are reused by
// size, and nothing is lost over a level's making and unmaking.
#include "engine/scene/ObjectMemory.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
struct Mark : engine::Component {
  int value = 0;
};
}  // namespace

TEST(ObjectMemory, BlocksAreAlignedReusedBySizeAndAllGivenBack) {
  namespace om = engine::objectmemory;
  if (!om::pooled()) GTEST_SKIP() << "sanitizer build: every block is the heap's";
  const std::size_t before = om::inUse();
  std::vector<void*> blocks;
  for (std::size_t size : {1, 16, 17, 200, 1024}) {
    void* b = om::allocate(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u) << size;
    blocks.push_back(b);
  }
  om::release(blocks[3], 200);
  EXPECT_EQ(om::allocate(193), blocks[3]);  // same size class: the freed block comes back
  void* big = om::allocate(4096);            // from the heap
  om::release(big, 4096);
  const std::size_t sizes[] = {1, 16, 17, 200, 1024};
  for (std::size_t i = 0; i < blocks.size(); ++i) om::release(blocks[i], sizes[i]);
  EXPECT_EQ(om::inUse(), before);
}

TEST(ObjectMemory, AnObjectAndItsComponentsLieSideBySideAndGoBackWhenDestroyed) {
  namespace om = engine::objectmemory;
  if (!om::pooled()) GTEST_SKIP() << "sanitizer build: every block is the heap's";
  engine::Engine eng;
  // Blocks freed by whatever ran before in this process would be handed out first, wherever
  // they lie: take them out of the way so that the new ones come from the chunk's fresh end.
  std::vector<std::pair<void*, std::size_t>> earlier;
  for (std::size_t size : {sizeof(engine::SceneObject), sizeof(Mark)})
    for (std::size_t n = om::freeBlocks(size); n > 0; --n) earlier.emplace_back(om::allocate(size), size);
  const std::size_t before = om::inUse();
  const long handed = om::blocksHandedOut();
  engine::SceneObject& o = eng.createObject("Soldier");
  auto& a = o.addComponent<Mark>();
  auto& b = o.addComponent<Mark>();
  const auto at = [](const void* p) { return reinterpret_cast<std::intptr_t>(p); };
  EXPECT_LT(std::abs(at(&b) - at(&o)), 4096);  // not scattered over the heap
  EXPECT_EQ(at(&b) - at(&a), static_cast<std::intptr_t>((sizeof(Mark) + 15) / 16 * 16));
  EXPECT_EQ(om::blocksHandedOut() - handed, 3);
  EXPECT_GT(om::inUse(), before);
  eng.destroy(o);
  eng.step();
  EXPECT_EQ(om::inUse(), before);
  for (auto [block, size] : earlier) om::release(block, size);
}

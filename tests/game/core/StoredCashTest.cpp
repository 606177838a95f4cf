// Stored cash additions stop at the 32-bit limits instead of wrapping.
#include "support/World.h"

#include "game/core/StoredCash.h"

#include <limits>

// Stores a starting amount, adds to it and checks that the returned total and the stored one
// agree, both inside the range and at its ends.
TEST(StoredCash, AdditionsSaturateAtTheLargestValue) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case { int stored, amount, expected; };
  // Adding 10000 to kMax - 5000 would overshoot by 5000, so the total stays at kMax.
  for (const Case& c : {Case{0, 10000, 10000}, Case{kMax - 5000, 10000, kMax}, Case{kMax, 1, kMax},
                        Case{std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::min()}}) {
    SCOPED_TRACE(c.stored);
    testing_support::World w;
    w.prefs().setInt("TOTAL_CASH", c.stored);
    EXPECT_EQ(game::addStoredCash(c.amount), c.expected);
    EXPECT_EQ(w.prefs().getInt("TOTAL_CASH"), c.expected);
  }
}

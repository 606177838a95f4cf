// The table of stored keys: each key once, every read with the default 0, and the rewarded-video
// outcomes stored as the numbers the ad side and the screens share.
#include "support/World.h"

#include "game/core/StoredKeys.h"
#include "game/menu/WeaponCatalogue.h"

#include <set>
#include <string>

using testing_support::World;

// Checks the key table against an empty store, then writes through it and reads the raw setting
// back. The ownership keys of the weapon catalogue go into the same name set, so a clash between
// the two tables fails as well.
TEST(StoredKeys, EachKeyIsInTheTableOnceAndReadsZeroWhenNeverWritten) {
  World w;
  std::set<std::string_view> names;
  for (const game::StoredKey& k : game::keys::kAll) {
    EXPECT_TRUE(names.insert(k.name).second) << k.name << " twice";
    EXPECT_EQ(k.readDefault, 0) << k.name;
    EXPECT_FALSE(k.meaning.empty()) << k.name;
    EXPECT_EQ(k.read(), 0) << k.name;
  }
  // A weapon with an empty ownership key stores nothing of its own and is skipped.
  for (const game::CatalogueWeapon& weapon : game::kWeaponCatalogue)
    if (!weapon.ownershipKey.empty()) {
      EXPECT_TRUE(names.insert(weapon.ownershipKey).second) << weapon.ownershipKey;
    }
  game::keys::TotalCash.write(1234);
  EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 1234) << "the key the player's store has always had";
}

TEST(StoredKeys, VideoOutcomesAreStoredAsTheirNumbersWithTheirTexts) {
  World w;
  using S = game::RewardedVideoStatus;
  struct Case {
    S status;
    int stored;
    std::string_view text;
  };
  // The numbers are spelled out because they live in players' stores: reordering the enumeration
  // would change the meaning of values already saved.
  const Case cases[] = {
      {S::Idle, 0, ""},
      {S::Completed, 1, ""},
      {S::Skipped, 2, "Video Skipped! Watch Full Video."},
      {S::FailedToShow, 3, "Unable To Play! Try Again."},
      {S::NotReady, 4, "Failed To Load! Try Again."},
  };
  for (const Case& c : cases) {
    game::storeVideoStatus(c.status);
    EXPECT_EQ(w.prefs().getInt("RewardedVideoStatus", 0), c.stored);
    EXPECT_EQ(game::storedVideoStatus(), c.status);
    // Idle and Completed give an empty text, as there is nothing to retry.
    EXPECT_EQ(game::videoRetryText(c.status), c.text);
  }
}

// Cash displays and the mission reward.
#include "support/World.h"

#include "engine/ui/Ui.h"
#include "game/menu/CashReceive.h"
#include "game/menu/RewardCashDisplay.h"
#include "kits/fps/FPSPlayer.h"

using testing_support::World;

// Small scenes are loaded into a World, stored integers such as TOTAL_CASH are set, and texts and
// stored values are compared after some frames have run. The stored cash links both sides:
// displays read it, while the mission reward and the video watcher add to it. Components act as
// frames run, so a change to a stored value needs a w.frames call before its effect can be
// checked.
TEST(CashDisplay, AtStartShowsTheCashOfThatMomentInUpdateFollowsIt) {
  World w;
  w.prefs().setInt("TOTAL_CASH", 1234);
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: A, components: [{type: Text}, {type: CashDisplay, mTextField: A}]}
  - {name: B, components: [{type: Text}, {type: CashDisplay, updateCash: InUpdate, mTextField: B}]}
)"));
  w.frames(1);
  EXPECT_EQ(w.get<engine::Text>("A")->text, "1234");
  w.prefs().setInt("TOTAL_CASH", 50);  // a purchase while the panel stays open
  w.frames(1);
  // A has no updateCash setting and keeps the 1234 from its start, while B reads the store again
  // and follows it to 50.
  EXPECT_EQ(w.get<engine::Text>("A")->text, "1234");
  EXPECT_EQ(w.get<engine::Text>("B")->text, "50");
}

TEST(RewardCashDisplay, RewardFollowsRemainingHealthAndIsPaidOncePerAppearance) {
  struct Case {
    float hitPoints;
    int reward;
  };
  for (Case c : {Case{1000, 20000}, Case{555.5f, 15555}, Case{1, 10010}, Case{0, 10000}}) {
    // A fresh World for each case keeps the cash and the paid-once state of one case out of the
    // next.
    World w;
    w.prefs().setInt("TOTAL_CASH", 300);
    ASSERT_TRUE(w.load(R"(
objects:
  - {name: Player, components: [{type: FPSPlayer}]}
  - name: Complete
    active: false
    components: [{type: Text}, {type: RewardCashDisplay, mText: Complete, playerHealthScript: Player}]
)"));
    // Health is set while Complete is still off, so the reward is worked out from this value when
    // the screen appears.
    w.get<kits::fps::FPSPlayer>("Player")->hitPoints = c.hitPoints;
    // A null from find stands for an object that is off, so Complete is reached as the last object
    // of the scene. An object added after it in the scene text would be picked up here instead.
    engine::SceneObject* screen = w.eng.objects().back().get();
    screen->setActive(true);
    w.frames(1);
    EXPECT_EQ(w.get<engine::Text>("Complete")->text, "$" + std::to_string(c.reward));
    EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 300 + c.reward);
    // Off and on again makes a second appearance. With 1000 hit points the cash is 20300 after the
    // first one and has to stay 20300.
    screen->setActive(false);
    w.frames(1);
    screen->setActive(true);
    w.frames(1);
    EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 300 + c.reward) << "shown again, not paid again";
  }
}

// Only 3647 fits below the largest 32-bit int, less than even the 10000 paid at zero health, so
// the sum must stop at the limit instead of wrapping. The scene also leaves the text and the
// player unset, and the reward is still paid.
TEST(RewardCashDisplay, ARewardNearTheLimitStaysAtTheLargestCash) {
  World w;
  w.prefs().setInt("TOTAL_CASH", 2147480000);
  ASSERT_TRUE(w.load("objects:\n  - {name: R, components: [{type: RewardCashDisplay}]}\n"));
  w.frames(1);
  EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 2147483647);
}

namespace {
const char* kWatcherScene = R"(
objects:
  - name: Menu
    components: [{type: MenuManager_2, weaponStoreObjects: Store}]
  - {name: Store, active: false}
  - name: Watcher
    components: [{type: Text}, {type: CashReceive, m_ManagerScript: Menu, rewardStatusText: Watcher}]
)";
}  // namespace

TEST(CashReceive, ACompletedVideoCreditsOnceAndOpensTheStoreOtherOutcomesShowMessages) {
  World w;
  w.prefs().setInt("TOTAL_CASH", 5);
  ASSERT_TRUE(w.load(kWatcherScene));
  w.frames(2);
  auto* text = w.get<engine::Text>("Watcher");
  EXPECT_EQ(text->text, " ");
  // None of these outcomes may pay: the cash starts at 5 and is exactly 10005 after the one
  // completed video below.
  const std::pair<int, const char*> messages[] = {{2, "Video Skipped! Watch Full Video."},
                                                  {3, "Unable To Play! Try Again."},
                                                  {4, "Failed To Load! Try Again."}};
  for (auto [status, message] : messages) {
    w.prefs().setInt("RewardedVideoStatus", status);
    w.frames(1);
    EXPECT_EQ(text->text, message);
  }
  w.prefs().setInt("RewardedVideoStatus", 1);
  w.frames(1);
  EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 10005);
  EXPECT_NE(w.find("Store"), nullptr) << "the store panel opens";
  w.frames(1);
  EXPECT_EQ(w.prefs().getInt("RewardedVideoStatus", -1), 0);
  w.prefs().setInt("RewardedVideoStatus", 1);  // a second outcome in the same visit
  w.frames(3);
  EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 10005) << "idle after a credit until enabled again";
  auto* watcher = w.get<game::CashReceive>("Watcher");
  // Enabling the watcher again arms it. The status 1 stored above is still waiting and is now
  // paid, 10005 plus 10000 making 20005.
  watcher->setEnabled(false);
  watcher->setEnabled(true);
  w.frames(1);
  EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 20005);
}

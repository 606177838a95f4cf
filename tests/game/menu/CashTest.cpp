// Cash displays and the mission reward.
#include "support/World.h"

#include "engine/ui/Ui.h"
#include "game/menu/RewardCashDisplay.h"
#include "kits/fps/FPSPlayer.h"

using testing_support::World;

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
  EXPECT_EQ(w.get<engine::Text>("A")->text, "1234");
  EXPECT_EQ(w.get<engine::Text>("B")->text, "50");
}

TEST(RewardCashDisplay, RewardFollowsRemainingHealthAndIsPaidOncePerAppearance) {
  struct Case {
    float hitPoints;
    int reward;
  };
  for (Case c : {Case{1000, 20000}, Case{555.5f, 15555}, Case{1, 10010}, Case{0, 10000}}) {
    World w;
    w.prefs().setInt("TOTAL_CASH", 300);
    ASSERT_TRUE(w.load(R"(
objects:
  - {name: Player, components: [{type: FPSPlayer}]}
  - name: Complete
    active: false
    components: [{type: Text}, {type: RewardCashDisplay, mText: Complete, playerHealthScript: Player}]
)"));
    w.get<kits::fps::FPSPlayer>("Player")->hitPoints = c.hitPoints;
    engine::SceneObject* screen = w.eng.objects().back().get();
    screen->setActive(true);
    w.frames(1);
    EXPECT_EQ(w.get<engine::Text>("Complete")->text, "$" + std::to_string(c.reward));
    EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 300 + c.reward);
    screen->setActive(false);
    w.frames(1);
    screen->setActive(true);
    w.frames(1);
    EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 300 + c.reward) << "shown again, not paid again";
  }
}

TEST(RewardCashDisplay, ARewardNearTheLimitStaysAtTheLargestCash) {
  World w;
  w.prefs().setInt("TOTAL_CASH", 2147480000);
  ASSERT_TRUE(w.load("objects:\n  - {name: R, components: [{type: RewardCashDisplay}]}\n"));
  w.frames(1);
  EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 2147483647);
}

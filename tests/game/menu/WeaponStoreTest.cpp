// The weapon store: display and selection while stepping, buying at the price boundary, an
// out-of-range stored weapon, the strip's eased motion.
#include "support/World.h"

#include "engine/ui/Ui.h"
#include "game/menu/WeaponStore.h"

using testing_support::World;

namespace {

// Both buttons start switched on and both texts empty, which is what an out-of-range weapon leaves
// on show. The strip's y of 12 and the 0.7 scales are starting values for the easing test. The
// images W0 to W6 match the weapon indices 0 to 6.
const char* kStore = R"(
objects:
  - name: Store
    components:
      - type: WeaponStore
        allWeaponsObjTransform: Store/Strip
        continueButton: Store/Continue
        buyButton: Store/Buy
        weaponsInfoTextField: Store/Info
        cashMessage: Store/Message
        allWeaponsImagesRects: [Store/Strip/W0, Store/Strip/W1, Store/Strip/W2, Store/Strip/W3,
                                Store/Strip/W4, Store/Strip/W5, Store/Strip/W6]
    children:
      - name: Strip
        components: [{type: RectTransform, anchoredPosition: [0, 12]}]
        children:
          - {name: W0, scale: [0.7, 0.7, 1]}
          - {name: W1, scale: [0.7, 0.7, 1]}
          - {name: W2, scale: [0.7, 0.7, 1]}
          - {name: W3, scale: [0.7, 0.7, 1]}
          - {name: W4, scale: [0.7, 0.7, 1]}
          - {name: W5, scale: [0.7, 0.7, 1]}
          - {name: W6, scale: [0.7, 0.7, 1]}
      - {name: Continue}
      - {name: Buy}
      - name: Info
        components: [{type: Text}]
      - name: Message
        components: [{type: Text}]
)";

// Each Store has its own World, and the store pointer refers to a component inside it, so it must
// not be used after the Store is gone.
struct Store {
  World w;
  game::WeaponStore* store = nullptr;
  // Stored settings first: the store reads them when it is created.
  explicit Store(std::initializer_list<std::pair<const char*, int>> prefs = {}) {
    for (auto& [k, v] : prefs) w.prefs().setInt(k, v);
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(w.load(kStore));
    store = w.get<game::WeaponStore>("Store");
  }
  std::string info() { return w.get<engine::Text>("Store/Info")->text; }
  std::string message() { return w.get<engine::Text>("Store/Message")->text; }
  // World::find gives null for a switched-off object, so being found means being shown.
  bool buyShown() { return w.find("Store/Buy") != nullptr; }
  bool continueShown() { return w.find("Store/Continue") != nullptr; }
  int current() { return w.prefs().getInt("CURRENT_WEAPON"); }
};

}  // namespace

TEST(WeaponStore, FreshStoreShowsTheKnifeThenThePriceOfTheNextWeapon) {
  Store s;
  EXPECT_EQ(s.info(), "KNIFE");
  EXPECT_TRUE(s.continueShown());
  EXPECT_FALSE(s.buyShown());
  s.store->showNextWeapon();
  EXPECT_EQ(s.info(), "M1911\n价格 : $50,000");
  EXPECT_TRUE(s.buyShown());
  EXPECT_FALSE(s.continueShown());
  EXPECT_EQ(s.current(), 0);
  // The strip's target moves 72.5 to the left for each weapon, so the third one (index 2) lies at
  // -145.
  EXPECT_FLOAT_EQ(s.store->sliderCurrentXPos, -72.5f);
}

// The knife (0), M1911 (1) and AK47 (4) are owned here. Stepping back from 4 shows 3 and 2 with
// their prices while CURRENT_WEAPON stays 4; it changes to 1 only when the M1911 is reached. Both
// ends hold: a step past 0 or 6 shows the same weapon again.
TEST(WeaponStore, SteppingSelectsOnlyOwnedWeapons) {
  Store s({{"M1911", 1}, {"AK47", 1}, {"CURRENT_WEAPON", 4}});
  // Each step: the index displayed, its text, and the selection after it.
  struct Step { bool next; int shown; const char* text; int selected; };
  const Step steps[] = {
      {false, 3, "MP5\n价格 : $80,000", 4},
      {false, 2, "SHOTGUN\n价格 : $70,000", 4},
      {false, 1, "M1911", 1},
      {false, 0, "KNIFE", 0},
      {false, 0, "KNIFE", 0},  // at the start already: the same weapon again
      {true, 1, "M1911", 1},
      {true, 2, "SHOTGUN\n价格 : $70,000", 1},
      {true, 3, "MP5\n价格 : $80,000", 1},
      {true, 4, "AK47", 4},
      {true, 5, "M4\n价格 : $110,000", 4},
      {true, 6, "DRAGUNOV SNIPER\n价格 : $120,000", 4},
      {true, 6, "DRAGUNOV SNIPER\n价格 : $120,000", 4},
  };
  EXPECT_EQ(s.info(), "AK47");
  for (const Step& st : steps) {
    SCOPED_TRACE(st.text);
    st.next ? s.store->showNextWeapon() : s.store->showPreviousWeapon();
    EXPECT_EQ(s.store->currentDisplayedWeapon, st.shown);
    EXPECT_EQ(s.info(), st.text);
    EXPECT_EQ(s.current(), st.selected);
  }
}

TEST(WeaponStore, ReopeningStartsOnTheStoredWeapon) {
  Store s({{"M1911", 1}, {"CURRENT_WEAPON", 1}});
  s.store->showNextWeapon();  // leave on the unowned shotgun
  EXPECT_EQ(s.store->currentDisplayedWeapon, 2);
  engine::SceneObject* panel = s.w.find("Store");
  // Switching the panel on again reads CURRENT_WEAPON afresh, so the display returns from 2 to the
  // stored 1 and agrees with the weapon that is really selected.
  panel->setActive(false);
  panel->setActive(true);
  EXPECT_EQ(s.store->currentDisplayedWeapon, 1);
  EXPECT_EQ(s.info(), "M1911");
  EXPECT_TRUE(s.continueShown());
}

// Exactly 50000 is enough and leaves 0, while 49999 is refused with $1 missing and changes nothing
// stored. A purchase takes only the price (75000 leaves 25000), marks the weapon as owned and
// selects it at once, so Continue replaces Buy without another step.
TEST(WeaponStore, BuyingNeedsTheFullPrice) {
  struct Case { int cash; bool bought; int cashAfter; };
  for (const Case& c : {Case{50000, true, 0}, Case{49999, false, 49999}, Case{75000, true, 25000}}) {
    SCOPED_TRACE(c.cash);
    Store s({{"TOTAL_CASH", c.cash}});
    s.store->showNextWeapon();
    s.store->buyWeapon();
    EXPECT_EQ(s.w.prefs().getInt("TOTAL_CASH"), c.cashAfter);
    EXPECT_EQ(s.w.prefs().getInt("M1911"), c.bought ? 1 : 0);
    EXPECT_EQ(s.current(), c.bought ? 1 : 0);
    EXPECT_EQ(s.info(), c.bought ? "M1911" : "M1911\n价格 : $50,000");
    EXPECT_EQ(s.continueShown(), c.bought);
    EXPECT_EQ(s.message(), c.bought ? "" : "Not enough cash: $1 more needed. Win missions or watch a video for cash.");
  }
}

// The missing amount is written as the prices beside it are, with thousands separated.
TEST(WeaponStore, TheMissingCashIsWrittenAsThePricesAre) {
  // The cases lie on both sides of the first separator: 120000 - 119001 = 999 has none, 120000 -
  // 119000 = 1,000 has one. Each amount ends in a space because the rest of the sentence is joined
  // straight on.
  const struct {
    int cash, price;
    const char* amount;
  } cases[] = {{0, 50000, "$50,000 "}, {1, 50000, "$49,999 "}, {0, 120000, "$120,000 "}, {119001, 120000, "$999 "},
               {119000, 120000, "$1,000 "}};
  for (const auto& c : cases)
    EXPECT_EQ(game::WeaponStore::notEnoughCashText(c.cash, c.price),
              std::string("Not enough cash: ") + c.amount + "more needed. Win missions or watch a video for cash.")
        << c.cash << " of " << c.price;
}

TEST(WeaponStore, TheNotEnoughCashMessageGoesAwayAfterAWhileOrWithTheNextWeapon) {
  Store s({{"TOTAL_CASH", 1000}});
  s.store->showNextWeapon();
  s.store->buyWeapon();
  EXPECT_NE(s.message().find("$49,000 more needed"), std::string::npos) << s.message();
  // The message is still up at 3 s and gone by 4.5 s. A second refusal brings it back, and
  // stepping on clears it with no frame run in between.
  s.w.seconds(3);
  EXPECT_FALSE(s.message().empty());
  s.w.seconds(1.5);
  EXPECT_EQ(s.message(), "");
  s.store->buyWeapon();
  EXPECT_FALSE(s.message().empty());
  s.store->showNextWeapon();
  EXPECT_EQ(s.message(), "");
}

// 0 is the knife, 7 is one past the last weapon and -1 is below the first. The cash exceeds every
// price the store shows, so only the number can be the reason for refusing.
TEST(WeaponStore, TheKnifeAndUnknownNumbersCannotBeBought) {
  for (int number : {0, 7, -1}) {
    Store s({{"TOTAL_CASH", 1000000}});
    s.store->buyCurrentWeapon(number);
    EXPECT_TRUE(s.w.log.has("Invalid Input"));
    EXPECT_EQ(s.w.prefs().getInt("TOTAL_CASH"), 1000000);
  }
}

TEST(WeaponStore, AnOutOfRangeStoredWeaponLeavesTheDisplayAlone) {
  Store s({{"CURRENT_WEAPON", 7}});
  EXPECT_EQ(s.info(), "");
  EXPECT_TRUE(s.buyShown());  // as the scene left them
  EXPECT_TRUE(s.continueShown());
  // From 7 there is nothing further on, so the index stays. One step back gives 6, a real weapon,
  // and the display works again.
  s.store->showNextWeapon();
  EXPECT_EQ(s.store->currentDisplayedWeapon, 7);
  EXPECT_EQ(s.info(), "");
  s.store->showPreviousWeapon();
  EXPECT_EQ(s.store->currentDisplayedWeapon, 6);
  EXPECT_EQ(s.info(), "DRAGUNOV SNIPER\n价格 : $120,000");
  EXPECT_EQ(s.current(), 7);  // an unowned weapon selects nothing
}

TEST(WeaponStore, TheStripEasesTowardsTheDisplayedWeapon) {
  Store s({{"M1911", 1}, {"Shotgun", 1}, {"CURRENT_WEAPON", 2}});
  auto* strip = s.w.get<engine::RectTransform>("Store/Strip");
  s.w.frames(1);  // 1/60 s: a twelfth of the way
  const float t = 5.0f / 60.0f;
  // The rate is 5 per second, so t = 5/60 and the strip goes from 0 to about -12.08 on its way to
  // -145. The y is not eased: it goes from the scene's 12 to 0 in the first frame.
  EXPECT_NEAR(strip->anchoredPosition.x, -145.0f * t, 1e-3);
  EXPECT_EQ(strip->anchoredPosition.y, 0.0f);
  // The displayed weapon grows from 0.7 towards 1, to 0.725 after this frame, while its neighbour
  // keeps 0.7.
  EXPECT_NEAR(s.w.find("Store/Strip/W2")->transform.localScale().x, 0.7f + 0.3f * t, 1e-5);
  EXPECT_NEAR(s.w.find("Store/Strip/W1")->transform.localScale().x, 0.7f, 1e-5);
  // 5 x 0.25 = 1.25 is held at 1; unlimited, the strip would overshoot to the far side of -145.
  s.w.eng.setFrameTime(0.25f);  // a long frame jumps to the target
  s.w.frames(1);
  EXPECT_FLOAT_EQ(strip->anchoredPosition.x, -145.0f);
  EXPECT_FLOAT_EQ(s.w.find("Store/Strip/W2")->transform.localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(s.w.find("Store/Strip/W2")->transform.localScale().z, 1.0f);
}

// The main menu: one panel group per state, the back key in every state, the store detour into
// the third mission, one load of mission selection, click sounds, the cash reward step.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/menu/MenuManager_2.h"

#include <array>

using testing_support::World;
using State = game::MenuManager_2::MenuState;

namespace {

// The menu manager is driven through its public operations, a simulated Escape key and one real
// Button, and then its state, the panels that are on, the current scene and the sounds are
// checked. This scene gives it one panel per state, and shownGroups turns the panels that are on
// into a string to compare. Destination scenes hold a MenuTestArrival, which counts loads in
// g_arrivals. A plain load starts in Loading and reaches Home after about a second, so most tests
// let that time pass first.
const char* kMenu = R"(
objects:
  - name: Menu
    components:
      - type: AudioSource
      - type: MenuManager_2
        fadeOutImage: Canvas/Fade
        homeObjects: Canvas/Home
        moreObjects: Canvas/More
        settingsObjects: Canvas/Settings
        infoObjects: Canvas/Info
        weaponStoreObjects: Canvas/Store
        quitObjects: Canvas/Quit
        buttonClickAudio: click
        pButtonClickAudio: bigClick
  - name: Canvas
    children:
      - {name: Fade, active: false}
      - name: Home
        children:
          - name: Play
            components:
              - type: Button
                onClick: [{target: "Menu:MenuManager_2", method: loadMissionSelectionAfter, arg: 1.0}]
      - {name: More, active: false}
      - {name: Settings, active: false}
      - {name: Info, active: false}
      - {name: Store, active: false}
      - {name: Quit, active: false}
)";

// Counts arrivals in a scene, so a test sees how many times it was loaded.
int g_arrivals = 0;
// The object exists only in destination scenes, so one awake stands for one load. The count
// outlives a World, which is why a test that reads it sets it to 0 first.
class MenuTestArrival : public engine::Component {
 public:
  void awake() override { ++g_arrivals; }
};
OUTPOST_COMPONENT(MenuTestArrival)
const char* kArrival = "objects: [{name: Arrival, components: [{type: MenuTestArrival}]}]";

// The names must match the children of Canvas in kMenu, and their order fixes the order in the
// strings that tests expect, such as "Home More".
constexpr std::array<const char*, 6> kGroups = {"Home", "More", "Settings", "Info", "Store", "Quit"};

// Which groups are on, as "Home Store ..." in table order.
std::string shownGroups(World& w) {
  std::string on;
  // A panel that is off gives null from find and is left out. The space goes in front of every
  // name but the first.
  for (const char* g : kGroups)
    if (w.find(std::string("Canvas/") + g)) on += on.empty() ? g : std::string(" ") + g;
  return on;
}

// The release gets a frame of its own, so a second call counts as a new press and not as a key
// still held down.
void pressEscape(World& w) {
  w.eng.input().setKey("Escape", true);
  w.frames(1);
  w.eng.input().setKey("Escape", false);
  w.frames(1);
}

struct Menu {
  World w;
  game::MenuManager_2* menu = nullptr;
  // With settle the first second of Loading is over and the menu is at Home. Pass false to test
  // what happens during that second.
  explicit Menu(bool settle = true) {
    EXPECT_TRUE(w.load(kMenu, "2_Menu"));
    w.add(kArrival, "3_MissionSelection");
    w.add(kArrival, "6_Mission3");
    menu = w.get<game::MenuManager_2>("Menu");
    if (settle) w.seconds(1.1);
  }
};

}  // namespace

TEST(MenuManager, EachPanelOperationShowsExactlyItsGroup) {
  struct Case { void (game::MenuManager_2::*op)(); State state; const char* shown; };
  const Case cases[] = {
      {&game::MenuManager_2::onMoreButtonClick, State::MoreOpen, "More"},
      {&game::MenuManager_2::onSettingButtonClick, State::SettingsOpen, "Settings"},
      {&game::MenuManager_2::onInfoButtonClick, State::InfoOpen, "Info"},
      {&game::MenuManager_2::onWeaponStoreButtonClick, State::WeaponStoreOpen, "Store"},
      {&game::MenuManager_2::onQuitButtonClick, State::Exiting, "Quit"},
      {&game::MenuManager_2::showHomeObjects, State::Home, "Home"},
  };
  // One menu serves all the cases, so each operation must also switch off the panel that the case
  // before it opened.
  Menu m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    (m.menu->*c.op)();
    EXPECT_EQ(m.menu->currentMenuState, c.state);
    EXPECT_EQ(shownGroups(m.w), c.shown);
  }
}

TEST(MenuManager, EscapeActsInEveryStateButLoading) {
  struct Case { void (game::MenuManager_2::*op)(); State after; const char* shown; };
  const Case cases[] = {
      {&game::MenuManager_2::showHomeObjects, State::Exiting, "Quit"},  // home asks whether to quit
      {&game::MenuManager_2::onMoreButtonClick, State::Home, "Home"},
      {&game::MenuManager_2::onSettingButtonClick, State::Home, "Home"},
      {&game::MenuManager_2::onInfoButtonClick, State::Home, "Home"},
      {&game::MenuManager_2::onWeaponStoreButtonClick, State::Home, "Home"},
      {&game::MenuManager_2::onQuitButtonClick, State::Home, "Home"},   // the dialog is cancelled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.after));
    // A fresh menu per case makes the operation, not an earlier Escape, decide the state in which
    // the key is pressed.
    Menu m;
    (m.menu->*c.op)();
    pressEscape(m.w);
    EXPECT_EQ(m.menu->currentMenuState, c.after);
    EXPECT_EQ(shownGroups(m.w), c.shown);
  }
}

TEST(MenuManager, EscapeDuringTheFirstSecondDoesNothing) {
  Menu m(false);
  m.w.frames(1);
  // More is off, so it is reached through its parent, as find would give null for it.
  m.w.find("Canvas")->findChild("More")->setActive(true);  // whatever the scene was saved with stays
  pressEscape(m.w);
  m.w.seconds(0.5);
  pressEscape(m.w);
  EXPECT_EQ(m.menu->currentMenuState, State::Loading);
  // A panel operation would leave exactly one group on, so two names show that neither key press
  // was served.
  EXPECT_EQ(shownGroups(m.w), "Home More");
  // The waits of 0.5 and 0.6 add up to 1.1 seconds: both presses fall within the first second, and
  // this wait goes past it.
  m.w.seconds(0.6);
  EXPECT_EQ(m.menu->currentMenuState, State::Home);  // atHome: the state only, panels untouched
  EXPECT_EQ(shownGroups(m.w), "Home More");
}

TEST(MenuManager, StoreDetourEntersTheThirdMissionOnlyWithTheSniperRifle) {
  for (int sniper : {1, 0}) {
    SCOPED_TRACE(sniper);
    g_arrivals = 0;
    World w;
    // OpenStore must be stored before the load, because the menu picks its first panel from it.
    // The store is then open after a single frame, without the usual second of Loading.
    w.prefs().setInt("OpenStore", 1);
    w.prefs().setInt("Sniper", sniper);
    // The mission is added for both values of Sniper, so zero arrivals means that no load was
    // asked for, not that the scene was missing.
    w.add(kArrival, "6_Mission3");
    ASSERT_TRUE(w.load(kMenu, "2_Menu"));
    w.frames(1);
    auto* menu = w.get<game::MenuManager_2>("Menu");
    EXPECT_EQ(menu->currentMenuState, State::WeaponStoreOpen);
    EXPECT_EQ(shownGroups(w), "Store");
    // The request is used up on arrival, so the next visit to the menu opens normally.
    EXPECT_EQ(w.prefs().getInt("OpenStore"), 0);
    pressEscape(w);
    if (sniper == 1) {
      // The menu stays on the store while the mission loads.
      EXPECT_EQ(menu->currentMenuState, State::WeaponStoreOpen);
      w.seconds(1);
      EXPECT_EQ(w.eng.scenes().currentName(), "6_Mission3");
      EXPECT_EQ(g_arrivals, 1);
    } else {
      EXPECT_EQ(shownGroups(w), "Home");
      menu->onWeaponStoreButtonClick();  // the detour is over: a later visit stays in the menu
      pressEscape(w);
      w.seconds(1);
      EXPECT_EQ(w.eng.scenes().currentName(), "2_Menu");
      EXPECT_EQ(shownGroups(w), "Home");
      EXPECT_EQ(g_arrivals, 0);
    }
  }
}

TEST(MenuManager, PlayPressedTwiceLoadsMissionSelectionOnce) {
  g_arrivals = 0;
  Menu m;
  auto* play = m.w.get<engine::Button>("Canvas/Home/Play");
  // The button takes both presses, so it is the manager that has to drop the second. The second
  // comes at 0.5 seconds, inside the 1.0 second delay that the button passes as its argument.
  EXPECT_TRUE(play->press());
  m.w.seconds(0.5);
  EXPECT_TRUE(play->press());
  EXPECT_NE(m.w.find("Canvas/Fade"), nullptr);
  EXPECT_EQ(m.w.eng.scenes().currentName(), "2_Menu");  // the delay passes first
  // Long enough for a delay started by the second press to end too, at about 1.5 seconds, so a
  // double load would show in the count.
  m.w.seconds(3);
  EXPECT_EQ(m.w.eng.scenes().currentName(), "3_MissionSelection");
  EXPECT_EQ(g_arrivals, 1);
}

TEST(MenuManager, ClickSoundsPlayOnlyWhileSoundReadsOne) {
  // The 2 shows that sound needs exactly 1, not just a value other than zero.
  for (int sound : {1, 0, 2}) {
    SCOPED_TRACE(sound);
    Menu m;
    m.w.prefs().setInt("GameSound", sound);
    // The order of these two calls decides which event is checked as events[0] and which as
    // events[1].
    m.menu->playButtonClickSound();
    m.menu->ButtonSound_play();
    const auto& events = m.w.eng.audio().events();
    if (sound != 1) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, engine::AudioEvent::Kind::OneShot);
    EXPECT_EQ(events[0].source, "Menu");
    EXPECT_EQ(events[0].clip, "click");
    EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
    EXPECT_EQ(events[1].clip, "bigClick");
    EXPECT_FLOAT_EQ(events[1].volume, 1.0f);
  }
}

TEST(MenuManager, CashRewardEndsOnTheStoreAndClearsTheVideoStatus) {
  World w;
  w.prefs().setInt("RewardedVideoStatus", 1);
  ASSERT_TRUE(w.load(kMenu, "2_Menu"));
  // Checked before any frame has run, so the load itself must clear the status.
  EXPECT_EQ(w.prefs().getInt("RewardedVideoStatus"), 0);  // a mission's outcome never pays here
  w.seconds(1.1);
  auto* menu = w.get<game::MenuManager_2>("Menu");
  // Opening Info first means that the reward step has to close a panel as well as open the store.
  menu->onInfoButtonClick();
  // Set again so that the 0 checked below can only come from the reward step and not from the
  // load.
  w.prefs().setInt("RewardedVideoStatus", 1);
  menu->onCashRewarded();
  EXPECT_EQ(menu->currentMenuState, State::WeaponStoreOpen);
  EXPECT_EQ(shownGroups(w), "Store");
  EXPECT_EQ(w.prefs().getInt("RewardedVideoStatus"), 0);
}

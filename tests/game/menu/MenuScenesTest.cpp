// The real "2_Menu" and "3_MissionSelection" scenes: their controls are wired to the menu, the
// store and mission selection as a player would use them.
#include "support/World.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Gui.h"
#include "engine/ui/Ui.h"
#include "game/menu/MenuManager_2.h"
#include "game/menu/WeaponCatalogue.h"
#include "game/menu/WeaponStore.h"
#include "kits/fps/Weapon.h"

using testing_support::World;

namespace {

// The real scenes are played by pressing buttons at their scene paths and reading texts, images,
// sliders and animators. SetUp loads the build list and stores the first-run keys, then a test
// switches to a scene, lets it settle and starts pressing. Each press runs one frame so that its
// effect can be checked at once, while longer waits cover delays and animations. The paths are
// part of what is tested, so renaming an object in a scene breaks the tests that use it. The
// comparison of weapon figures needs no fixture and starts a mission in its own World.
class MenuScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp skips the test body, so no test runs against a missing build list.
    ASSERT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
    // What the first run leaves in the store.
    for (const char* key : {"FIRST_TIME", "Is_Level1_Locked", "GameSound", "GameMusic"}) w.prefs().setInt(key, 1);
  }
  // The ASSERT leaves only this function: a missing button fails the test, but the calling test
  // carries on with its next line. A button that is not interactable fails at the press instead.
  void press(const std::string& path) {
    auto* button = w.get<engine::Button>(path);
    ASSERT_NE(button, nullptr) << path;
    EXPECT_TRUE(button->press()) << path;
    w.frames(1);
  }
  // The path must name an object that is on and has a Text, because the result is used without a
  // null check.
  std::string text(const std::string& path) { return w.get<engine::Text>(path)->text; }
  // How dark the fade drawn over the whole screen is (0: none drawn).
  float fade() {
    float a = 0;
    // Takes the strongest alpha among the black draws at least as wide as the screen, so narrower
    // black pictures do not count as a fade.
    for (auto& d : w.eng.gui().draws())
      if (d.texture == "Black" && d.rect.width >= static_cast<float>(w.eng.screenWidth)) a = std::max(a, d.color.a);
    return a;
  }
  World w;
};

}  // namespace

TEST_F(MenuScenes, StoreBuyAndPlayThroughTheMenu) {
  w.prefs().setInt("TOTAL_CASH", 60000);
  ASSERT_TRUE(w.eng.scenes().switchTo("2_Menu"));
  w.seconds(1.1);
  auto* menu = w.get<game::MenuManager_2>("MenuManager");
  EXPECT_EQ(menu->currentMenuState, game::MenuManager_2::MenuState::Home);

  press("Canvas/Home/WeaponStoreButton");
  EXPECT_EQ(menu->currentMenuState, game::MenuManager_2::MenuState::WeaponStoreOpen);
  EXPECT_EQ(text("Canvas/WeaponStore/WeaponInfo"), "KNIFE");
  press("Canvas/WeaponStore/NextButton");
  // A weapon not yet bought shows its price on a second line. After the purchase only the name is
  // left, and the cash drops from 60000 to 10000.
  EXPECT_EQ(text("Canvas/WeaponStore/WeaponInfo"), "M1911\n价格 : $50,000");
  press("Canvas/WeaponStore/BuyButton");
  EXPECT_EQ(text("Canvas/WeaponStore/WeaponInfo"), "M1911");
  EXPECT_EQ(w.prefs().getInt("TOTAL_CASH"), 10000);
  // Buying also selects the weapon: the M1911 comes second in the catalogue, so its index is 1.
  EXPECT_EQ(w.prefs().getInt("CURRENT_WEAPON"), 1);
  // Gives the strip time to finish sliding before its resting place is measured.
  w.seconds(2);
  EXPECT_NEAR(w.get<engine::RectTransform>("Canvas/WeaponStore/StripRow/Strip")->anchoredPosition.x, -72.5f, 0.01f);
  // The strip's row is level with its arrows (all centred in the store panel).
  float stripY = 0;
  // Positions are relative to the parent, so the offsets from the strip up to the store panel are
  // added. The sum can then be compared with the arrow, which is a direct child of that panel.
  // Each object on the way needs a RectTransform.
  for (engine::SceneObject* o = w.find("Canvas/WeaponStore/StripRow/Strip"); o != w.find("Canvas/WeaponStore"); o = o->parent())
    stripY += o->getComponent<engine::RectTransform>()->anchoredPosition.y;
  EXPECT_NEAR(stripY, w.get<engine::RectTransform>("Canvas/WeaponStore/PreviousButton")->anchoredPosition.y, 0.5f);
  press("Canvas/WeaponStore/ContinueButton");
  EXPECT_NE(w.find("Canvas/Home"), nullptr);
  EXPECT_EQ(w.find("Canvas/WeaponStore"), nullptr);

  // One name builds both paths: "More" gives Canvas/Home/MoreButton and then
  // Canvas/More/BackButton.
  for (const char* panel : {"More", "Settings", "Info"}) {
    press(std::string("Canvas/Home/") + panel + "Button");
    EXPECT_NE(w.find(std::string("Canvas/") + panel), nullptr) << panel;
    press(std::string("Canvas/") + panel + "/BackButton");
    EXPECT_NE(w.find("Canvas/Home"), nullptr) << panel;
  }
  press("Canvas/Home/QuitButton");
  press("Canvas/Quit/NoButton");
  EXPECT_NE(w.find("Canvas/Home"), nullptr);

  press("Canvas/Home/PlayButton");
  EXPECT_NE(w.find("Canvas/FadeOut"), nullptr);
  // Stops just before the switch, so the menu is still the current scene while its fade is almost
  // fully dark.
  w.seconds(0.9);
  EXPECT_EQ(w.eng.scenes().currentName(), "2_Menu");
  EXPECT_GT(fade(), 0.9f) << "the menu leaves dark";
  w.seconds(3);
  EXPECT_EQ(w.eng.scenes().currentName(), "3_MissionSelection");
}

// The weapon on display is shown large with its figures; the strip's far ends fade out so that
// the larger strip stays between its arrows.
TEST_F(MenuScenes, TheStoreShowsTheWeaponOnDisplayLargeWithItsFigures) {
  ASSERT_TRUE(w.eng.scenes().switchTo("2_Menu"));
  w.seconds(1.1);
  press("Canvas/Home/WeaponStoreButton");
  auto* showcase = w.get<engine::Image>("Canvas/WeaponStore/Showcase");
  ASSERT_NE(showcase, nullptr);
  EXPECT_EQ(showcase->sprite, "WeaponKnife");
  // The knife has no rounds to count, so a word stands in the magazine row.
  EXPECT_EQ(text("Canvas/WeaponStore/Figures/Magazine/Value"), "blade");
  // The display starts at the knife, so two steps pass the M1911 and reach the shotgun.
  for (int k = 0; k < 2; ++k) press("Canvas/WeaponStore/NextButton");
  w.seconds(2);
  EXPECT_EQ(showcase->sprite, "WeaponShotgun");
  // The words are rounded but the bars are not: 66.7 shots a minute reads "67 / min" and fills
  // 66.7 / 800, about 0.083. Eight rounds fill 8 / 30, about 0.267.
  const struct {
    const char* row;
    const char* words;
    float bar;
  } rows[] = {{"Damage", "15 x 8", 1}, {"FireRate", "67 / min", 66.7f / 800}, {"Magazine", "8 rounds", 8.0f / 30},
              {"Range", "40 m", 0.555f}};
  for (const auto& r : rows) {
    const std::string at = std::string("Canvas/WeaponStore/Figures/") + r.row;
    EXPECT_EQ(text(at + "/Value"), r.words) << r.row;
    EXPECT_NEAR(w.get<engine::Slider>(at + "/Bar")->value, r.bar, 0.01f) << r.row;
  }
  // Two steps either side stay clear, the sniper four steps away is gone.
  EXPECT_NEAR(w.get<engine::Image>("Canvas/WeaponStore/StripRow/Strip/Knife")->color.a, 1, 0.01f);
  EXPECT_NEAR(w.get<engine::Image>("Canvas/WeaponStore/StripRow/Strip/Sniper")->color.a, 0, 0.01f);
}

// The store's figures are those of the guns a mission hands the player.
TEST(WeaponFigures, AreThoseOfThePlayersWeapons) {
  World w;
  ASSERT_TRUE(w.startScene("4_Mission1"));
  w.frames(1);
  // The order must be that of kWeaponFigures, since the same index picks the name and the figures.
  // A larger catalogue needs its new names added here.
  const char* names[game::kCatalogueSize] = {"Knife", "M1911", "Shotgun", "MP5", "AK47", "M4", "Sniper"};
  for (int i = 0; i < game::kCatalogueSize; ++i) {
    const kits::fps::Weapon* gun = nullptr;  // held or not (an unheld one is switched off)
    // Goes through the whole object list because find gives null for weapons that are off. The
    // search goes on past objects of the same name that have no Weapon and keeps the first one
    // found.
    for (const auto& o : w.eng.objects())
      if (o->name == names[i] && !gun) gun = o->getComponent<kits::fps::Weapon>();
    ASSERT_NE(gun, nullptr) << names[i];
    const game::WeaponFigures& f = game::kWeaponFigures[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(f.damage, gun->damage) << names[i];
    EXPECT_EQ(f.pellets, gun->pellets) << names[i];
    EXPECT_FLOAT_EQ(f.fireRate, gun->fireRate) << names[i];
    EXPECT_EQ(f.magazineSize, gun->magazineSize) << names[i];
    EXPECT_FLOAT_EQ(f.range, gun->range) << names[i];
  }
}

TEST_F(MenuScenes, MissionSelectionShowsLocksAndStartsAnOpenMission) {
  ASSERT_TRUE(w.eng.scenes().switchTo("3_MissionSelection"));
  w.frames(1);
  // SetUp stores a key for the first mission only, so the other two are locked because their keys
  // are missing.
  EXPECT_EQ(w.find("Canvas/Missions/Mission1/Lock"), nullptr);
  EXPECT_NE(w.find("Canvas/Missions/Mission2/Lock"), nullptr);
  EXPECT_NE(w.find("Canvas/Missions/Mission3/Lock"), nullptr);
  EXPECT_FALSE(w.get<engine::Button>("Canvas/Dialogs/Dialog2/StartButton")->interactable);

  // A locked mission still opens its dialog; only the start button inside it is unusable.
  // CurrentState 1 means open and 2 closed.
  press("Canvas/Missions/Mission2");
  EXPECT_EQ(w.get<engine::Animator>("Canvas/Dialogs/Dialog2")->getInteger("CurrentState"), 1);
  EXPECT_EQ(w.get<engine::Animator>("Canvas/Dialogs/Dialog1")->getInteger("CurrentState"), 2);
  EXPECT_NE(w.find("Canvas/Missions/Mission2/Glow"), nullptr);
  // The sound can be heard because SetUp stores GameSound as 1.
  EXPECT_EQ(w.eng.audio().playCount("MissionLockedClick"), 1);
  press("Canvas/Background");
  EXPECT_EQ(w.find("Canvas/Missions/Mission2/Glow"), nullptr);

  press("Canvas/Missions/Mission1");
  press("Canvas/Dialogs/Dialog1/StartButton");
  // Once a start is accepted, this object comes on while the screen is leaving.
  EXPECT_NE(w.find("Canvas/ClickDisable"), nullptr);
  EXPECT_EQ(w.eng.audio().playCount("StartMissionClick"), 1);
}

TEST_F(MenuScenes, BackKeyInMissionSelectionReturnsToTheMenu) {
  ASSERT_TRUE(w.eng.scenes().switchTo("3_MissionSelection"));
  w.frames(1);
  w.eng.input().setKey("Escape", true);
  w.frames(1);
  w.eng.input().setKey("Escape", false);
  EXPECT_NE(w.find("Canvas/FadeOut"), nullptr);
  // Long enough for the fade to be nearly dark, but short of the switch to the menu.
  w.seconds(0.7);
  EXPECT_EQ(w.eng.scenes().currentName(), "3_MissionSelection");
  EXPECT_GT(fade(), 0.9f) << "mission selection leaves dark";
  w.seconds(2);
  EXPECT_EQ(w.eng.scenes().currentName(), "2_Menu");
  // The menu opens from black: its cover's fade-in is playing.
  auto* cover = w.get<engine::Animator>("Canvas/FadeIn");
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->enabled());
  EXPECT_EQ(cover->currentStateName(), "FadeInAnimation");
  EXPECT_FLOAT_EQ(cover->speed, 3);
}

TEST_F(MenuScenes, TheSplashTypesTheGamesLineWhileTheMenuLoads) {
  ASSERT_TRUE(w.eng.scenes().switchTo("1_Splash"));
  w.frames(1);
  ASSERT_NE(w.find("Canvas/Tagline"), nullptr);
  EXPECT_EQ(text("Canvas/Tagline"), "");
  w.seconds(0.5);
  const std::string part = text("Canvas/Tagline");
  // An empty string would pass the next check as the start of any line, so it is ruled out first.
  EXPECT_FALSE(part.empty());
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix. The test then does not depend on how many letters half a second types.
  EXPECT_EQ(std::string("Hold the line, soldier.").rfind(part, 0), 0u) << part;
  // About 1.7 seconds in all, by which time the whole line must be there.
  w.seconds(1.2);
  EXPECT_EQ(text("Canvas/Tagline"), "Hold the line, soldier.");
}

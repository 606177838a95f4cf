// The kit's in-game menu: its layout from the screen size, the game types with and without NPC
// groups, resume on the next frame, the toggles with their colours and sounds, and exit.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Gui.h"
#include "engine/scene/SceneObject.h"
#include "game/player/MainMenu2.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponPivot.h"

using testing_support::World;

namespace {

// Only the Knife is owned at the start, which leaves the Rifle for the menu to give. The groups
// are written last because that line continues the menu component's properties. Their order gives
// the stored number: Story 0, Faction 1, Waves 2.
std::string menuScene(bool withGroups) {
  return std::string(R"(
objects:
  - name: Main Camera
    tag: MainCamera
    components: [{type: Camera}, {type: CameraControl, playerObj: Player}]
  - name: Player
    components:
      - {type: FPSPlayer, menu: "Menu:MainMenu2", maxHunger: 50, hunger: 20, maxThirst: 40, thirst: 30}
      - {type: WeaponManager, weapons: [Player/Knife, Player/Rifle]}
    children:
      - {name: Knife, components: [{type: Weapon, haveWeapon: true}]}
      - {name: Rifle, components: [{type: Weapon, maxAmmo: 90}]}
      - {name: Pivot, components: [{type: WeaponPivot}]}
  - {name: Story}
  - {name: Faction}
  - {name: Waves}
  - name: Menu
    components:
      - type: MainMenu2
        scaleWithScreenSize: true
        btnTextColor: [1, 0.8, 0, 1]
        btnActiveTextColor: [0, 1, 0, 1]
        buttonClickFx: Click
        invulClickFx: Shield
        giveAllClickFx: Reload
        beepClickFx: Beep
)") + (withGroups ? "        NpcGroups: [Story, Faction, Waves]\n" : "");
}

// Finds the first draw with exactly this text, or null if none was drawn. The result points into
// the gui's own list, so look it up again after running a frame.
const engine::GuiDraw* drawOf(World& w, std::string_view text) {
  for (auto& d : w.eng.gui().draws())
    if (d.text == text) return &d;
  return nullptr;
}

// Taps the menu button with this label (as drawn in the last frame) and runs that frame.
void press(World& w, std::string_view label) {
  const engine::GuiDraw* d = drawOf(w, label);
  // A fatal check in a helper ends only the helper. The test that called it goes on, with the
  // failure recorded.
  ASSERT_NE(d, nullptr) << label;
  // The click goes to the middle of the button. For Resume Game on the full HD screen that is x
  // 359.8 + 297.6 = 657.4 and y 324 + 40.5 = 364.5.
  w.eng.input().click({d->rect.x + d->rect.width / 2, d->rect.y + d->rect.height / 2});
  w.frames(1);
}

// The clips the menu played, in order.
std::vector<std::string> sounds(World& w) {
  // The events gather over the whole life of the world, so a test compares everything played so
  // far or looks at the last entry. Other sources and other kinds of event are left out.
  std::vector<std::string> out;
  for (auto& e : w.eng.audio().events())
    if (e.source == "Menu" && e.kind == engine::AudioEvent::Kind::Play) out.push_back(e.clip);
  return out;
}

struct Open {
  World w;
  kits::fps::FPSPlayer* player = nullptr;
  explicit Open(bool withGroups, int gameType = -1) {
    // The game type must be stored before the scene loads, because the group is chosen from it at
    // the start. With -1 nothing is written, which leaves the key missing.
    if (gameType >= 0) w.prefs().setInt("Game Type", gameType);
    EXPECT_TRUE(w.load(menuScene(withGroups), "Level"));
    w.frames(1);
    player = w.get<kits::fps::FPSPlayer>("Player");
    // The first frame lets the components start, and the one after opening draws the menu. Without
    // it the tests would have no buttons to find.
    player->openMenu();
    w.frames(1);
  }
};

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const engine::Color kGold{1, 0.8f, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};

}  // namespace

TEST(KitPauseMenu, ScaledLayoutOnAFullHdScreen) {
  Open m(true);
  // Game time stands still while the menu is open, so the menu must draw and take clicks without
  // depending on it.
  EXPECT_FLOAT_EQ(m.w.eng.time.timeScale, 0);
  // Buttons 0.31 W x 0.075 H = 595.2 x 81; buttonH = 0.5 W - 595.2 - 5 = 359.8; buttonV = 0.3 H = 324.
  const float w = 595.2f, h = 81, s = 10, x0 = 359.8f, y0 = 324;
  struct Cell {
    const char* label;
    int column, row;
  };
  // Each step is the button's size plus the gap of 10. Column 1 starts at 359.8 + 605.2 = 965, and
  // row 4 at 324 + 4 * 91 = 688.
  for (Cell c : {Cell{"Resume Game", 0, 0}, Cell{"Restart Map", 0, 1}, Cell{"Story Mode", 0, 2},
                 Cell{"Faction War", 0, 3}, Cell{"Wave Survival", 0, 4}, Cell{"Give All Weapons", 1, 0},
                 Cell{"Invulnerable", 1, 1}, Cell{"Hunger and Thirst", 1, 2}, Cell{"Free Aim Zooming", 1, 3},
                 Cell{"Exit Game", 1, 4}}) {
    const engine::GuiDraw* d = drawOf(m.w, c.label);
    ASSERT_NE(d, nullptr) << c.label;
    EXPECT_EQ(d->kind, engine::GuiDraw::Kind::Button);
    EXPECT_NEAR(d->rect.x, x0 + static_cast<float>(c.column) * (w + s), 1e-3) << c.label;
    EXPECT_NEAR(d->rect.y, y0 + static_cast<float>(c.row) * (h + s), 1e-3) << c.label;
    EXPECT_NEAR(d->rect.width, w, 1e-3);
    EXPECT_NEAR(d->rect.height, h, 1e-3);
    EXPECT_EQ(d->fontSize, 48) << c.label;
  }
  const auto& draws = m.w.eng.gui().draws();
  ASSERT_GE(draws.size(), 2u);
  // The box has to be the first draw so that it lies behind the buttons. It starts one gap to the
  // left and one row above them, at 349.8 and 233, and measures 1220.4 by 546.
  EXPECT_EQ(draws[0].kind, engine::GuiDraw::Kind::Box);
  EXPECT_NEAR(draws[0].rect.x, x0 - s, 1e-3);
  EXPECT_NEAR(draws[0].rect.y, y0 - h - s, 1e-3);
  EXPECT_NEAR(draws[0].rect.width, 3 * s + 2 * w, 1e-3);
  EXPECT_NEAR(draws[0].rect.height, 6 * (s + h), 1e-3);
  const engine::GuiDraw* title = drawOf(m.w, "Frontline Kit - Main Menu");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->rect.height, h, 1e-3);
  EXPECT_EQ(title->textColor, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(drawOf(m.w, "Resume Game")->textColor, kGold);
  EXPECT_EQ(drawOf(m.w, "Resume Game")->hoverTextColor, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(drawOf(m.w, "Story Mode")->textColor, kGold);
}

TEST(KitPauseMenu, WithoutNpcGroupsTheGameTypesAreGreyAndOnlyBeep) {
  Open m(false);
  for (const char* type : {"Story Mode", "Faction War", "Wave Survival"}) {
    // The normal and the hover colour are both grey, so the button does not light up under the
    // pointer as the usable ones do.
    EXPECT_EQ(drawOf(m.w, type)->textColor, kGrey) << type;
    EXPECT_EQ(drawOf(m.w, type)->hoverTextColor, kGrey) << type;
  }
  press(m.w, "Wave Survival");
  EXPECT_EQ(sounds(m.w), std::vector<std::string>{"Beep"});
  // The key must be missing altogether, since a stored value would choose a group at the next
  // load.
  EXPECT_FALSE(m.w.prefs().hasKey("Game Type"));
  EXPECT_TRUE(m.w.get<game::MainMenu2>("Menu")->enabled()) << "the menu stays open";
  m.w.frames(1);
  // A reload would build a new player, so finding the same pointer after one more frame shows that
  // the level was kept.
  EXPECT_EQ(m.w.get<kits::fps::FPSPlayer>("Player"), m.player) << "no restart";

  press(m.w, "Give All Weapons");
  EXPECT_TRUE(m.w.eng.find("Player")->findChild("Rifle")->getComponent<kits::fps::Weapon>()->haveWeapon);
  // The earlier beep is still in the list, so only the last sound is compared.
  EXPECT_EQ(sounds(m.w).back(), "Reload");
}

TEST(KitPauseMenu, TheStoredGameTypeChoosesTheNpcGroupAndAGameTypeButtonRestartsWithItsGroup) {
  Open m(true, 1);
  // The stored 1 keeps Faction alone. The other two groups can no longer be found once the menu
  // has started.
  EXPECT_EQ(m.w.find("Story"), nullptr);
  EXPECT_NE(m.w.find("Faction"), nullptr);
  EXPECT_EQ(m.w.find("Waves"), nullptr);
  press(m.w, "Wave Survival");
  EXPECT_EQ(m.w.prefs().getInt("Game Type", 0), 2);
  EXPECT_EQ(sounds(m.w), std::vector<std::string>{"Click"});
  // The restart is not finished in the frame of the press, so these frames let the level load and
  // start. After that m.player belongs to the earlier load and is only compared, not used.
  m.w.frames(2);
  EXPECT_NE(m.w.get<kits::fps::FPSPlayer>("Player"), m.player) << "the level was loaded again";
  EXPECT_FLOAT_EQ(m.w.eng.time.timeScale, 1);
  EXPECT_EQ(m.w.find("Faction"), nullptr);
  EXPECT_NE(m.w.find("Waves"), nullptr);
}

TEST(KitPauseMenu, ResumeRestoresTheTimeScaleOnTheNextFrame) {
  World w;
  ASSERT_TRUE(w.load(menuScene(true)));
  w.frames(1);
  // A value other than 1 shows that the menu gives back the scale it found, and does not simply
  // set normal speed.
  w.eng.time.timeScale = 0.5f;  // slow motion when the menu opens
  auto* player = w.get<kits::fps::FPSPlayer>("Player");
  player->openMenu();
  w.frames(1);
  press(w, "Resume Game");
  EXPECT_FLOAT_EQ(w.eng.time.timeScale, 0) << "not in the frame of the press";
  EXPECT_TRUE(player->paused);
  w.frames(1);
  EXPECT_FLOAT_EQ(w.eng.time.timeScale, 0.5f);
  EXPECT_FALSE(player->paused);
  EXPECT_FALSE(player->menuDisplayed);
  EXPECT_FALSE(w.get<game::MainMenu2>("Menu")->enabled());
  EXPECT_TRUE(w.eng.gui().draws().empty());
}

TEST(KitPauseMenu, TogglesSwitchTheKitWithTheirColoursAndSounds) {
  Open m(true);
  EXPECT_EQ(drawOf(m.w, "Invulnerable")->textColor, kGrey);
  press(m.w, "Invulnerable");
  EXPECT_TRUE(m.player->invulnerable);
  // The press helper ran just one frame, so the new colour must show in the very frame that
  // handles the click.
  EXPECT_EQ(drawOf(m.w, "Invulnerable")->textColor, kGreen);
  EXPECT_EQ(drawOf(m.w, "Invulnerable")->pressedTextColor, kGreen);
  press(m.w, "Invulnerable");
  EXPECT_FALSE(m.player->invulnerable);
  EXPECT_EQ(drawOf(m.w, "Invulnerable")->textColor, kGrey);

  press(m.w, "Hunger and Thirst");
  // One button drives both needs. Turning them on also sets both values to 0, from the 20 and 30
  // given in the scene, so the player starts without hunger or thirst.
  EXPECT_TRUE(m.player->usePlayerHunger);
  EXPECT_TRUE(m.player->usePlayerThirst);
  EXPECT_FLOAT_EQ(m.player->hunger, 0);
  EXPECT_FLOAT_EQ(m.player->thirst, 0);
  EXPECT_EQ(drawOf(m.w, "Hunger and Thirst")->textColor, kGreen);
  press(m.w, "Hunger and Thirst");
  EXPECT_FALSE(m.player->usePlayerHunger);

  press(m.w, "Free Aim Zooming");
  EXPECT_TRUE(m.w.get<kits::fps::WeaponPivot>("Player/Pivot")->deadzoneZoomingOn());
  EXPECT_EQ(drawOf(m.w, "Free Aim Zooming")->textColor, kGreen);
  press(m.w, "Free Aim Zooming");
  EXPECT_FALSE(m.w.get<kits::fps::WeaponPivot>("Player/Pivot")->deadzoneZoomingOn());

  // Each toggle leaves two sounds, the first for on and the second for off. Switching off always
  // beeps, while switching on plays Shield for invulnerability and Click for the other two.
  EXPECT_EQ(sounds(m.w), (std::vector<std::string>{"Shield", "Beep", "Click", "Beep", "Click", "Beep"}));
  for (auto& e : m.w.eng.audio().events()) {
    if (e.source == "Menu") {
      EXPECT_FLOAT_EQ(e.volume, 1);
    }
  }
}

TEST(KitPauseMenu, ExitResetsTheGameTypeThenQuits) {
  // The stored type starts at 2, so that a 0 after the exit can only come from the reset.
  Open m(true, 2);
  press(m.w, "Exit Game");
  // The fallback of 7 tells a stored 0 from a missing key, which would give 7 here.
  EXPECT_EQ(m.w.prefs().getInt("Game Type", 7), 0);
  EXPECT_TRUE(m.w.eng.quitRequested());
  EXPECT_EQ(sounds(m.w), std::vector<std::string>{"Click"});
}

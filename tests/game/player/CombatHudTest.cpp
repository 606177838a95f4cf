// The mission HUD's combat feedback in a campaign mission: the weapon in hand with its rounds,
// the reload bar and the ammo hint; a kill and a head shot on the crosshair's marker; a hurt's
// vignette and the arrow to the shooter; the villains' bars carry their names.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/render/Gui.h"
#include "engine/ui/Ui.h"
#include "game/enemies/Enemy.h"
#include "game/mission/MissionManager.h"
#include "game/player/DamageIndicator.h"
#include "game/player/WeaponHud.h"
#include "kits/fps/CombatFeedback.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponManager.h"

#include <algorithm>

using testing_support::World;
using Mark = kits::fps::CombatFeedback::Mark;

namespace {

// SetUp stores the pistol as the weapon to carry before a scene starts, play() runs a mission
// until it is Playing, and the other helpers look up the HUD and the soldiers as they are at that
// moment.
struct Mission : ::testing::Test {
  void SetUp() override {
    w.prefs().setInt("M1911", 1);
    w.prefs().setInt("CURRENT_WEAPON", 1);
  }
  void play(const char* scene) {
    ASSERT_TRUE(w.startScene(scene));
    w.seconds(7);
    ASSERT_EQ(w.get<game::MissionManager>("Mission")->CurrentMissionState,
              game::MissionManager::MissionState::Playing);
  }
  std::string text(const char* path) {
    auto* t = w.get<engine::Text>(path);
    // A missing label gives a text of its own, so a check for an empty string cannot pass on a
    // wrong path.
    return t ? t->text : std::string("<none>");
  }
  // The last draw of that texture: the one on top, which the player sees.
  const engine::GuiDraw* drawn(std::string_view texture) {
    // Points into the current list of draws, so it has to be looked up again after further frames.
    // Null means the texture was not drawn, which is how the tests see that an effect has ended.
    const engine::GuiDraw* last = nullptr;
    for (auto& d : w.eng.gui().draws())
      if (d.texture == texture) last = &d;
    return last;
  }
  // Gives the first soldier still alive, so after a kill the next call finds another one; null
  // when none is left.
  game::Enemy* liveSoldier() {
    std::vector<game::Enemy*> all;
    w.eng.findObjectsOfType<game::Enemy>(all);
    for (auto* e : all)
      if (e->isAlive) return e;
    return nullptr;
  }
  World w;
};

TEST_F(Mission, TheHudShowsTheWeaponInHandItsRoundsAndTheReload) {
  play("5_Mission2");
  auto* weapons = w.get<kits::fps::WeaponManager>("FPSController/Player");
  // The stored weapon 1 is the manager's slot 2, as the knife holds slot 1.
  ASSERT_EQ(weapons->currentWeapon, 2);
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Name"), "M1911");
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Ammo"), "7 / 63");
  EXPECT_EQ(w.get<engine::Image>("HUD/GamePlay/Weapon/Picture")->sprite, "WeaponM1911");
  kits::fps::Weapon* pistol = weapons->current();
  pistol->bulletsLeft = 1;
  w.eng.input().setStyle(engine::InputStyle::KeysAndMouse);
  w.frames(1);
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Ammo"), "1 / 63");
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Hint"), "Low ammo: R reloads");
  ASSERT_TRUE(pistol->reload());
  w.seconds(pistol->reloadTime / 2);
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Hint"), "Reloading...");
  EXPECT_NEAR(w.get<engine::Image>("HUD/GamePlay/Weapon/ReloadBar")->fillAmount, 0.5f, 0.05f);
  w.seconds(pistol->reloadTime / 2 + 0.1);
  // Reloading with one round left takes 6 from the reserve, not a full 7: 63 - 6 = 57.
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Ammo"), "7 / 57");
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Hint"), "");
  EXPECT_EQ(w.get<engine::Image>("HUD/GamePlay/Weapon/ReloadBar")->fillAmount, 0);
  pistol->bulletsLeft = 0;
  pistol->ammo = 0;
  w.frames(1);
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Hint"), "Out of ammo: Q takes another weapon");
  // Switched to the knife: its name, no rounds.
  ASSERT_TRUE(weapons->selectWeapon(1));
  w.frames(1);
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Name"), "KNIFE");
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Ammo"), "");
  // The hint names the key the player bound, not the default.
  ASSERT_TRUE(weapons->selectWeapon(2));
  w.seconds(1);
  pistol->ammo = 20;
  pistol->bulletsLeft = 1;
  // The function names code 14 K and any other code ?, so the hint reads K only if it takes the
  // key from the new binding.
  engine::Bindings::of(w.eng).define({{"reload", "Reload", {14, -1, 2}}},
                                     [](engine::BindDevice, int c) { return c == 14 ? "K" : "?"; });
  w.frames(1);
  EXPECT_EQ(text("HUD/GamePlay/Weapon/Hint"), "Low ammo: K reloads");
}

TEST_F(Mission, KillsAndHeadShotsMarkTheCrosshair) {
  play("5_Mission2");
  auto* marker = w.get<engine::Image>("FPSController/Player/Camera/Crosshair/HitMarker");
  ASSERT_NE(marker, nullptr);
  w.frames(1);
  EXPECT_EQ(marker->color.a, 0);
  game::Enemy* s = liveSoldier();
  s->object().sendMessage("onHeadShot");
  // Both messages arrive before the same frame, and the kill must not replace the head shot's
  // marker.
  s->object().sendMessage("onHit");
  w.frames(1);
  EXPECT_EQ(marker->sprite, "HeadShotMarker");
  EXPECT_GT(marker->color.a, 0.5f);
  w.seconds(0.5);
  EXPECT_EQ(marker->color.a, 0);
  s->object().sendMessage("onHit");  // a body is no target
  w.frames(1);
  EXPECT_EQ(marker->color.a, 0);
  // Another soldier, hit without a head shot, so the plain kill marker has to replace the sprite
  // left from before.
  liveSoldier()->object().sendMessage("onHit");
  w.frames(1);
  EXPECT_EQ(marker->sprite, "KillMarker");
}

TEST_F(Mission, AHurtReddensTheViewAndPointsToTheShooter) {
  play("5_Mission2");
  auto* mission = w.get<game::MissionManager>("Mission");
  auto* player = w.get<kits::fps::FPSPlayer>("FPSController/Player");
  engine::SceneObject* cam = w.find("FPSController/Player/Camera");
  // A soldier straight to the player's right fires.
  engine::SceneObject& gun = liveSoldier()->object();
  // Placed along the camera's own right, so the arrow's expected turn is 90 degrees whichever way
  // the player faces.
  gun.transform.setPosition(cam->transform.position() + cam->transform.right() * 10.0f);
  // At 0 the throttle lets the very next call act; at another value the shot could pass without a
  // hurt.
  mission->healthDecrementCounter = 0;
  const float before = player->hitPoints;
  w.prefs().setInt("GameSound", 1);
  const int heard = w.eng.audio().playCount("PlayerHurt");
  mission->reducePlayerHealthFrom(gun);
  EXPECT_LT(player->hitPoints, before);
  w.frames(1);
  EXPECT_EQ(w.eng.audio().playCount("PlayerHurt"), heard + 1) << "a hurt is heard too";
  const engine::GuiDraw* arrow = drawn("DamageArrow");
  ASSERT_NE(arrow, nullptr);
  // Turned a quarter clockwise about the screen's centre: the matrix maps up to right.
  const glm::vec2 up = glm::vec2(arrow->matrix * glm::vec3(0, -1, 0)) - glm::vec2(arrow->matrix * glm::vec3(0, 0, 0));
  // The third component was 0, so only the matrix's turn counts, not its shift. Up is (0, -1) on a
  // screen whose y grows downwards, and a quarter turn clockwise takes it to (1, 0).
  EXPECT_NEAR(up.x, 1, 0.02f);
  EXPECT_NEAR(up.y, 0, 0.02f);
  const engine::GuiDraw* flash = drawn("DamageVignette");
  ASSERT_NE(flash, nullptr);
  EXPECT_GT(flash->color.a, 0.4f);
  EXPECT_TRUE(flash->underCanvases) << "the vignette goes under the HUD's controls";
  EXPECT_FALSE(arrow->underCanvases) << "the arrow stays over them";
  // A second on, a glance still finds it: red and bold over a dark rim of its own.
  w.seconds(1);
  arrow = drawn("DamageArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_GT(arrow->color.a, 0.8f);
  EXPECT_GT(arrow->color.r, 0.9f);
  // drawn() gave the last draw, the red arrow; the rim is an earlier draw of the same texture.
  // Comparing addresses works because no frame runs between the two lookups.
  const auto rim = std::find_if(w.eng.gui().draws().begin(), w.eng.gui().draws().end(), [&](const engine::GuiDraw& d) {
    return d.texture == "DamageArrow" && &d != arrow && d.color.r < 0.1f && d.rect.width > arrow->rect.width;
  });
  EXPECT_NE(rim, w.eng.gui().draws().end()) << "a dark rim under the arrow";
  w.seconds(1.5);
  EXPECT_EQ(drawn("DamageArrow"), nullptr);
  EXPECT_EQ(drawn("DamageVignette"), nullptr) << "gone at full enough health";
  // Set directly, without a shot: at a tenth of the maximum the vignette shows with no recent hurt
  // behind it.
  player->hitPoints = player->maximumHitPoints * 0.1f;
  w.frames(1);
  ASSERT_NE(drawn("DamageVignette"), nullptr) << "low health keeps the edges red";
  EXPECT_GT(drawn("DamageVignette")->color.a, 0.4f);
}

// Two soldiers fire from either side: an arrow points to each, not only to the last.
TEST_F(Mission, EachShooterOfTheLatestHurtsGetsItsArrow) {
  play("5_Mission2");
  auto* mission = w.get<game::MissionManager>("Mission");
  engine::SceneObject* cam = w.find("FPSController/Player/Camera");
  std::vector<game::Enemy*> all;
  w.eng.findObjectsOfType<game::Enemy>(all);
  ASSERT_GE(all.size(), 2u);
  const float sides[] = {10, -10};
  for (int i = 0; i < 2; ++i) {
    all[static_cast<size_t>(i)]->object().transform.setPosition(cam->transform.position() + cam->transform.right() * sides[i]);
    // Put back before each shot, or the throttle would swallow the second one and only one arrow
    // would show.
    mission->healthDecrementCounter = 0;
    mission->reducePlayerHealthFrom(all[static_cast<size_t>(i)]->object());
  }
  w.frames(1);
  std::vector<float> pointing;  // each red arrow's screen direction, x of "up" turned
  for (auto& d : w.eng.gui().draws())
    if (d.texture == "DamageArrow" && d.color.r > 0.9f)
      pointing.push_back((glm::vec2(d.matrix * glm::vec3(0, -1, 0)) - glm::vec2(d.matrix * glm::vec3(0, 0, 0))).x);
  // The dark rims share the texture and are left out by their colour, so two entries mean two
  // shooters.
  ASSERT_EQ(pointing.size(), 2u);
  // Sorting keeps the check independent of the drawing order. Each value is the sine of the
  // arrow's turn: 1 for a quarter to the right, -1 for a quarter to the left.
  std::sort(pointing.begin(), pointing.end());
  EXPECT_NEAR(pointing[0], -1, 0.05f) << "one to the left";
  EXPECT_NEAR(pointing[1], 1, 0.05f) << "one to the right";
}

// One World runs the three missions in turn, so the villain is looked up afresh after each start.
// A single frame is enough, as the name is on the bar before any fight begins.
TEST_F(Mission, TheVillainsBarsCarryTheirNames) {
  const std::pair<const char*, const char*> villains[] = {
      {"6_Mission3", "Hacker"}, {"7_Mission4", "Warrior"}, {"8_Mission5", "Steel"}};
  for (auto [scene, villain] : villains) {
    ASSERT_TRUE(w.startScene(scene));
    w.frames(1);
    engine::SceneObject* v = nullptr;
    // Goes through the object list itself, because w.find would pass over a villain that is
    // switched off.
    for (auto& o : w.eng.objects())
      if (!o->parent() && o->name == villain) v = o.get();
    ASSERT_NE(v, nullptr) << villain;
    engine::SceneObject* name = v->findChild("HealthBar/Frame/Name");
    ASSERT_NE(name, nullptr);
    std::string upper = villain;
    // toupper takes only values that fit an unsigned char, or EOF, and a plain char may be
    // negative, hence the inner cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The label may hold more than the name; it only has to contain it in capitals, such as
    // HACKER.
    EXPECT_NE(name->getComponent<engine::Text>()->text.find(upper), std::string::npos) << villain;
  }
}

}  // namespace

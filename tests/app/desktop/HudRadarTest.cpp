// The mission HUD with its radar as a player meets it once play begins: the radar shows the
// enemies as icons of their own size, turns with the player's heading, and covers none of the
// HUD's controls at the screens of phones and monitors.
#include "support/World.h"

#include "app/desktop/UiLayout.h"
#include "engine/render/Gui.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/mission/RadarSystemNew.h"
#include "kits/joystick/TouchControl.h"

#include <cmath>
#include <string>
#include <vector>

using testing_support::World;

namespace {

struct Box {
  float x0, y0, x1, y1;  // screen pixels, from the top-left corner
  [[nodiscard]] bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A world with the build list in the given scene, run until the radar has come on.
struct Mission {
  World w;
  Mission(const char* scene, int width, int height) : w(config(width, height)) {
    std::string error;
    EXPECT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
    EXPECT_TRUE(w.eng.scenes().switchTo(scene));
    w.seconds(8.5);  // the entry cut-scene, then the radar's switch-on delay
  }
  static engine::EngineConfig config(int width, int height) {
    engine::EngineConfig c;
    c.screenWidth = width;
    c.screenHeight = height;
    return c;
  }
  // Where each of the play controls (HUD/GamePlay's children) lies on the screen.
  std::vector<std::pair<std::string, Box>> playBoxes() {
    const auto H = static_cast<float>(w.eng.screenHeight);
    std::vector<std::pair<std::string, Box>> out;
    for (engine::SceneObject* c : w.find("HUD/GamePlay")->children()) {
      if (auto* t = c->getComponent<kits::joystick::TouchControl>()) {
        const engine::Rect a = t->pixelArea();  // from the bottom-left corner
        out.emplace_back(c->name, Box{a.x, H - a.y - a.height, a.x + a.width, H - a.y});
      } else if (c->getComponent<engine::RectTransform>()) {
        out.emplace_back(c->name, boxOf(*c));
      }
    }
    return out;
  }
  Box boxOf(engine::SceneObject& o) const {
    const auto W = static_cast<float>(w.eng.screenWidth), H = static_cast<float>(w.eng.screenHeight);
    const outpost::desktop::UiRect screen{{0, 0}, {W, H}};
    const auto u = outpost::desktop::placeRect(screen, o.getComponent<engine::RectTransform>(),
                                               glm::vec2(o.transform.localScale()), outpost::desktop::canvasScale(W, H));
    return {u.min.x, H - u.max.y, u.max.x, H - u.min.y};
  }
  game::RadarSystemNew* radar() const { return w.get<game::RadarSystemNew>("FPSController/Player/Radar"); }
  std::vector<engine::GuiDraw> drawsOf(const std::string& texture) {
    std::vector<engine::GuiDraw> out;
    for (auto& d : w.eng.gui().draws())
      if (d.texture == texture) out.push_back(d);
    return out;
  }
};

glm::vec2 onScreen(const engine::GuiDraw& d) {
  const glm::vec3 p = d.matrix * glm::vec3(d.rect.x + d.rect.width / 2, d.rect.y + d.rect.height / 2, 1);
  return {p.x, p.y};
}

}  // namespace

TEST(HudRadar, NoControlLiesUnderTheRadarAndEveryControlIsDrawnOpaque) {
  struct Screen {
    int width, height;
  };
  for (Screen s : {Screen{1280, 720}, Screen{2340, 1080}, Screen{1280, 960}}) {
    Mission m("4_Mission1", s.width, s.height);
    ASSERT_NE(m.radar(), nullptr) << "the radar is not the player's";
    auto& radar = *m.radar();
    ASSERT_TRUE(radar.enabled() && radar.object().activeInHierarchy()) << s.width;
    const Box r{radar.inposition.x, radar.inposition.y, radar.inposition.x + radar.Size, radar.inposition.y + radar.Size};
    EXPECT_GE(r.x0, 0);
    EXPECT_LE(r.x1, static_cast<float>(s.width));
    EXPECT_LE(r.y1, static_cast<float>(s.height));

    const auto boxes = m.playBoxes();
    for (const auto& [name, b] : boxes)
      EXPECT_FALSE(b.overlaps(r)) << s.width << "x" << s.height << ": the radar covers " << name;
    EXPECT_GE(boxes.size(), 10u);
    for (const char* control : {"StickBase", "FireButton", "ZoomButton", "JumpButton"}) {
      const auto d = m.drawsOf(control);
      ASSERT_FALSE(d.empty()) << control;
      EXPECT_EQ(d[0].color.a, 1) << control << " is drawn see-through";
    }
  }
}

TEST(HudRadar, EveryMissionShowsTheEnemiesAsIconsThatTurnWithThePlayer) {
  for (const char* scene : {"4_Mission1", "5_Mission2", "6_Mission3", "7_Mission4", "8_Mission5"}) {
    Mission m(scene, 1280, 720);
    ASSERT_NE(m.radar(), nullptr) << "the radar is not the player's";
    auto& radar = *m.radar();
    const auto icons = m.drawsOf("RadarEnemy");
    ASSERT_FALSE(icons.empty()) << scene << ": no enemy on the radar";
    EXPECT_GT(icons[0].rect.width, 4) << scene;
    const auto compass = m.drawsOf("RadarCompass");
    ASSERT_EQ(compass.size(), 1u) << scene;
    EXPECT_GT(compass[0].rect.width, 4) << scene;

    // A quarter turn of the player turns every mark a quarter turn about the radar's centre.
    const glm::vec2 mid = radar.inposition + glm::vec2(radar.Size / 2);
    const glm::vec2 before = onScreen(icons[0]) - mid;
    engine::SceneObject* player = m.w.find("FPSController/Player");
    player->transform.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * player->transform.rotation());
    m.w.frames(1);
    const auto turned = m.drawsOf("RadarEnemy");
    ASSERT_FALSE(turned.empty()) << scene;
    const glm::vec2 after = onScreen(turned[0]) - mid;
    const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(before), glm::normalize(after))));
    EXPECT_NEAR(angle, 90, 6) << scene << ": the radar does not turn with the player";
    EXPECT_NEAR(glm::length(after), glm::length(before), 3) << scene;
  }
}

TEST(HudRadar, TheCrosshairAndTheRadarShowOnlyWithThePlayControls) {
  World w;
  std::string error;
  ASSERT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
  ASSERT_TRUE(w.eng.scenes().switchTo("4_Mission1"));
  const char* crosshair = "FPSController/Player/Camera/Crosshair";
  const char* radar = "FPSController/Player/Radar";
  w.frames(3);
  EXPECT_EQ(w.find(crosshair), nullptr) << "over the entry flyover";
  w.seconds(8.5);
  EXPECT_NE(w.find(crosshair), nullptr);
  EXPECT_NE(w.find(radar), nullptr);
  // The kill camera and the cut-scenes switch the HUD off while play goes on.
  engine::SceneObject* hud = w.find("HUD");
  ASSERT_NE(hud, nullptr);
  hud->setActive(false);
  w.frames(1);
  EXPECT_EQ(w.find(crosshair), nullptr) << "over the kill camera";
  EXPECT_EQ(w.find(radar), nullptr) << "over the kill camera";
  hud->setActive(true);
  w.frames(1);
  EXPECT_NE(w.find(crosshair), nullptr);
  EXPECT_NE(w.find(radar), nullptr);
  // Time stands still under the pause, revive and completion screens: they cover the crosshair.
  EXPECT_LT(w.get<engine::Canvas>(crosshair)->sortingOrder, w.get<engine::Canvas>("HUD")->sortingOrder);
}

// The first hint of a new player shows as play begins; it lies on no play control and not under
// the radar, at the screens of phones and monitors.
TEST(HudRadar, TheFirstHintCoversNoPlayControl) {
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1280, 960}}) {
    Mission m("4_Mission1", width, height);
    engine::SceneObject* hint = m.w.find("HUD/Hint");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(m.w.get<engine::Text>("HUD/Hint"), nullptr);
    EXPECT_FALSE(m.w.get<engine::Text>("HUD/Hint")->text.empty()) << "no hint for a new player";
    const Box h = m.boxOf(*hint);
    auto& radar = *m.radar();
    const Box r{radar.inposition.x, radar.inposition.y, radar.inposition.x + radar.Size, radar.inposition.y + radar.Size};
    EXPECT_FALSE(h.overlaps(r)) << width << "x" << height << ": the hint lies under the radar";
    for (const auto& [name, b] : m.playBoxes())
      EXPECT_FALSE(h.overlaps(b)) << width << "x" << height << ": the hint covers " << name;
  }
}

// The radar in its screen corner: layout from the screen size, the range and the circular
// cut-off, icon shrinking, rotation with the heading; its switch-on timer and the minimap.
#include "support/World.h"

#include "engine/render/Gui.h"
#include "game/mission/RadarSystemNew.h"

using game::RadarSystemNew;
using testing_support::World;

namespace {

// A player at the origin carrying the radar, and enemies at the given positions.
std::string radarScene(const std::string& radarFields, const std::vector<glm::vec3>& enemies) {
  // The text stops inside the radar component, so the optional fields have to come next, at eight
  // spaces, and the enemies last, as objects at two. A caller with several fields puts the line
  // breaks and spaces between them itself. The icon and compass sizes give the halves 8, 32 and 16
  // used in the checks.
  std::string s = R"(
objects:
  - name: Player
    components:
      - type: RadarSystemNew
        Player: Player
        EnemyTag: [Enemy]
        Navtexture: [{name: EnemyIcon, size: [16, 16]}]
        NavBG: RadarBG
        NavCompass: {name: Compass, size: [64, 32]}
)";
  if (!radarFields.empty()) s += "        " + radarFields + "\n";
  for (size_t i = 0; i < enemies.size(); ++i) {
    const auto& p = enemies[i];
    s += "  - {name: E" + std::to_string(i) + ", tag: Enemy, position: [" + std::to_string(p.x) + ", " +
         std::to_string(p.y) + ", " + std::to_string(p.z) + "]}\n";
  }
  return s;
}

// Returns copies in drawing order, so they stay usable after a further frame; the list is empty
// when the texture was not drawn.
std::vector<engine::GuiDraw> drawsOf(World& w, const std::string& texture) {
  std::vector<engine::GuiDraw> out;
  for (auto& d : w.eng.gui().draws())
    if (d.texture == texture) out.push_back(d);
  return out;
}

}  // namespace

// Both offsets are fractions of the width, the vertical one too. RightTop alone keeps another 75
// pixels from the edge: 1920 - 412.8 - 75 + 19.2 = 1451.4. MiddleTop is a whole side lower than
// the other top layouts: 412.8 + 345.6 = 758.4.
TEST(Radar, LayoutFollowsTheScreenAndTheAlignment) {
  // Default fractions on 1920 x 1080: side 0.215 W = 412.8, offset (0.01 W, 0.18 W) = (19.2, 345.6).
  const float S = 412.8f, ox = 19.2f, oy = 345.6f;
  struct Case {
    const char* alignment;
    glm::vec2 corner;
  };
  for (Case c : {Case{"None", {ox, oy}}, Case{"LeftTop", {ox, oy}}, Case{"RightTop", {1920 - S - 75 + ox, oy}},
                 Case{"LeftBot", {ox, 1080 - S + oy}}, Case{"RightBot", {1920 - S + ox, 1080 - S + oy}},
                 Case{"MiddleTop", {960 - S / 2 + ox, S + oy}}, Case{"MiddleBot", {960 - S / 2 + ox, 1080 - S + oy}}}) {
    World w;
    ASSERT_TRUE(w.load(radarScene(std::string("PositionAlignment: ") + c.alignment, {})));
    w.frames(1);
    auto* r = w.get<RadarSystemNew>("Player");
    EXPECT_FLOAT_EQ(r->Size, S);
    EXPECT_FLOAT_EQ(r->PositionOffset.x, ox);
    EXPECT_FLOAT_EQ(r->PositionOffset.y, oy);
    EXPECT_NEAR(r->inposition.x, c.corner.x, 1e-3) << c.alignment;
    EXPECT_NEAR(r->inposition.y, c.corner.y, 1e-3) << c.alignment;
    auto bg = drawsOf(w, "RadarBG");
    ASSERT_EQ(bg.size(), 1u);
    EXPECT_NEAR(bg[0].rect.width, S, 1e-3);
  }
}

TEST(Radar, EnemiesInsideTheRangeAndTheCircleAreDrawnAroundTheCentre) {
  // Range 100 at Scale 1: (60, 0, 80) is exactly 100 away and shows; a hair further does not.
  World w;
  ASSERT_TRUE(w.load(radarScene("PositionAlignment: LeftTop", {{60, 0, 80}, {0, 0, 100.01f}, {0, 5, 0}})));
  w.frames(1);
  auto* r = w.get<RadarSystemNew>("Player");
  const glm::vec2 mid = r->inposition + glm::vec2(r->Size / 2);
  auto icons = drawsOf(w, "EnemyIcon");
  // The first and third enemies remain, in scene order, so icons[1] is the one right above the
  // player.
  ASSERT_EQ(icons.size(), 2u);
  // World x goes right, world z goes up the screen, one unit per pixel.
  EXPECT_NEAR(icons[0].rect.x, mid.x + 60 - 8, 1e-3);
  // Screen y grows downwards, so north is subtracted; the 8 is half the icon, since a rect starts
  // at its top left corner.
  EXPECT_NEAR(icons[0].rect.y, mid.y - 80 - 8, 1e-3);
  EXPECT_NEAR(icons[1].rect.x, mid.x - 8, 1e-3) << "height does not move an icon";
  EXPECT_EQ(icons[0].color, engine::Color(1, 1, 1, 1));

  // With a long range the circle of radius 412.8 / 1.75 = 235.9 cuts the square's corners:
  // (170, 0, 170) lies inside the square but 240 pixels out; (0, 0, 220) is inside the circle.
  World far;
  ASSERT_TRUE(far.load(radarScene("Distance: 300", {{170, 0, 170}, {0, 0, 220}})));
  far.frames(1);
  icons = drawsOf(far, "EnemyIcon");
  ASSERT_EQ(icons.size(), 1u);
  auto* fr = far.get<RadarSystemNew>("Player");
  // 220 is past the square's half side of 206.4 and is still drawn, so the circle alone makes the
  // cut and an icon can stand beyond the background's edge.
  EXPECT_NEAR(icons[0].rect.y, fr->inposition.y + fr->Size / 2 - 220 - 8, 1e-3);
}

// An icon's side is 16 / Scale, capped at 16: Scale 2 gives 8, while 0.5 would give 32 and stays
// at 16. The component replaces a Scale of zero or below by 1. The enemy stands close to the
// player so that it is in range at each of these scales.
TEST(Radar, IconsShrinkWhenZoomedOutAndNeverGrow) {
  struct Case {
    float scale, iconSide, scaleAfter;
  };
  for (Case c : {Case{2, 8, 2}, Case{0.5f, 16, 0.5f}, Case{0, 16, 1}, Case{-3, 16, 1}}) {
    World w;
    ASSERT_TRUE(w.load(radarScene("Scale: " + std::to_string(c.scale), {{10, 0, 10}})));
    w.frames(1);
    EXPECT_FLOAT_EQ(w.get<RadarSystemNew>("Player")->Scale, c.scaleAfter) << c.scale;
    auto icons = drawsOf(w, "EnemyIcon");
    ASSERT_EQ(icons.size(), 1u) << c.scale;
    EXPECT_FLOAT_EQ(icons[0].rect.width, c.iconSide) << c.scale;
    EXPECT_FLOAT_EQ(icons[0].rect.height, c.iconSide) << c.scale;
  }
}

TEST(Radar, HiddenIconsStillLeaveTheBackground) {
  World w;
  ASSERT_TRUE(w.load(radarScene("Show: false\n        radarOpacity: 0.4\n        ColorMult: [1, 0.5, 0, 0.1]", {{10, 0, 10}})));
  w.frames(1);
  // One draw in all means that Show: false takes away the compass as well as the icons.
  ASSERT_EQ(w.eng.gui().draws().size(), 1u);
  auto bg = drawsOf(w, "RadarBG");
  ASSERT_EQ(bg.size(), 1u);
  EXPECT_EQ(bg[0].color, engine::Color(1, 0.5f, 0, 0.4f)) << "the tint without its own alpha";
}

TEST(Radar, MapRotationTurnsTheIconsAndKeepsTheCompassUpright) {
  for (bool rotate : {false, true}) {
    World w;
    ASSERT_TRUE(w.load(radarScene(std::string("MapRotation: ") + (rotate ? "true" : "false"), {{0, 0, 50}})));
    // The heading has to be set before the frame runs, because that frame's draws are the ones
    // examined.
    w.find("Player")->transform.setEulerAngles({0, 90, 0});
    w.frames(1);
    auto* r = w.get<RadarSystemNew>("Player");
    const glm::vec2 mid = r->inposition + glm::vec2(r->Size / 2);
    auto icon = drawsOf(w, "EnemyIcon");
    auto compass = drawsOf(w, "Compass");
    ASSERT_EQ(icon.size(), 1u);
    ASSERT_EQ(compass.size(), 1u);
    // The compass rect is the same in both modes, centred on the radar; its turning is in the
    // matrix, which the checks below therefore apply.
    EXPECT_NEAR(compass[0].rect.x, mid.x - 32, 1e-3);
    EXPECT_NEAR(compass[0].rect.y, mid.y - 16, 1e-3);
    EXPECT_FLOAT_EQ(compass[0].color.a, 0.5f);
    // Where the icon's centre lands on screen after the GUI matrix.
    const glm::vec3 at = icon[0].matrix * glm::vec3(icon[0].rect.x + 8, icon[0].rect.y + 8, 1);
    // The third component of 1 makes this a point, so the matrix's shift counts along with its
    // turn.
    const glm::vec3 compassTop = compass[0].matrix * glm::vec3(mid.x, mid.y - 16, 1);
    if (rotate) {
      // Heading 90: the enemy straight north turns by -90 to the left of the centre.
      EXPECT_NEAR(at.x, mid.x - 50, 1e-3);
      EXPECT_NEAR(at.y, mid.y, 1e-3);
      EXPECT_NEAR(compassTop.x, mid.x, 1e-3) << "the two rotations cancel for the compass";
    } else {
      EXPECT_NEAR(at.x, mid.x, 1e-3);
      EXPECT_NEAR(at.y, mid.y - 50, 1e-3);
      // A quarter turn clockwise carries the middle of the compass's top edge from 16 pixels above
      // the centre to 16 right of it.
      EXPECT_NEAR(compassTop.x, mid.x + 16, 1e-3) << "the compass turns with the heading";
    }
  }
}

TEST(RadarEnableTimer, SwitchesTheRadarOnAfterItsDelay) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Radar
    components: [{type: RadarSystemNew, enabled: false}]
  - name: Timer
    components: [{type: RadarEnableTimer, m_RadarScript: Radar, delay: 2}]
)"));
  // The two checks fall at 1.9 and 2.1 seconds, on either side of the delay, so the length of a
  // frame does not decide the result.
  w.seconds(1.9);
  EXPECT_FALSE(w.get<RadarSystemNew>("Radar")->enabled());
  w.seconds(0.2);
  EXPECT_TRUE(w.get<RadarSystemNew>("Radar")->enabled());
}

// The name MinimapRT is the link: the camera renders into it and the display draws it through the
// material. The scene gives no size, so the 384 comes from the display itself.
TEST(MinimapDisplay, DrawsItsRenderTextureIntoTheTopLeftCorner) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: MinimapCamera
    components: [{type: Camera, targetTexture: MinimapRT}]
  - name: Minimap
    components: [{type: MinimapDisplay, minimapTexture: MinimapRT, minimapMaterial: MinimapMask}]
)"));
  w.frames(1);
  auto d = drawsOf(w, "MinimapRT");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].material, "MinimapMask");
  EXPECT_FLOAT_EQ(d[0].rect.x, 0);
  EXPECT_FLOAT_EQ(d[0].rect.width, 384);
  EXPECT_FLOAT_EQ(d[0].rect.height, 384);
}

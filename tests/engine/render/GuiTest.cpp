// The GUI pass: taps press buttons like clicks, draws carry their style's looks, and textures
// come from scene files with their size.
#include "support/World.h"

#include "engine/input/Input.h"
#include "engine/render/Gui.h"
#include "engine/render/Texture.h"

using testing_support::World;

namespace {

// A button at (100, 200, 300 x 50) counting its presses; its style copies the skin's button.
class GuiProbe : public engine::Component {
 public:
  int presses = 0;
  engine::Texture icon;
  std::vector<engine::Texture> icons;
  // A mark given without a size still loads, but it draws 0 x 0 and logs a warning.
  std::vector<engine::IconTexture> marks;  // drawn at their own size
  static void describe(engine::ClassBuilder<GuiProbe>& c) {
    // These strings are the keys a scene file sets on the component. The press count is not among
    // them, so it starts at 0 in each loaded scene.
    c.field("icon", &GuiProbe::icon).field("icons", &GuiProbe::icons).field("marks", &GuiProbe::marks);
  }
  void onGUI() override {
    auto& g = engine().gui();
    // The style is a local copy taken on every pass, so the changes below never reach the skin,
    // while a skin changed before a frame still shows in the draw.
    engine::GuiStyle style = g.skin.button;
    style.fontSize = 30;
    // This sets the pressed colour along with the normal one. Hover gets its own colour
    // afterwards, so the later assignment is the one that stands.
    style.setTextColor({0.5f, 0.5f, 0.5f, 1});
    style.hoverText = {1, 1, 1, 1};
    if (g.button({100, 200, 300, 50}, "Press", &style)) ++presses;
    // Keep this after the button: the tests read the draws by index, the button as 0 and the label
    // as 1.
    g.label({0, 0, 10, 10}, "plain");
  }
};

// Leaves the GUI half clear, behind everything (under the canvases too) and turned, as a radar,
// a fade or a vignette does.
class GuiStateLeaver : public engine::Component {
 public:
  void onGUI() override {
    auto& g = engine().gui();
    g.color.a = 0.5f;
    g.depth = -1;
    g.underCanvases = true;
    g.rotateAroundPivot(30, {50, 50});
    // The draw comes last so that it records the state set above, none of which is put back.
    g.drawTexture({0, 0, 10, 10}, "Radar");
  }
};

// Draws with whatever state its step starts with.
class GuiStateReader : public engine::Component {
 public:
  void onGUI() override { engine().gui().drawTexture({0, 0, 10, 10}, "Stick"); }
};

}  // namespace

OUTPOST_COMPONENT(GuiProbe)
OUTPOST_COMPONENT(GuiStateLeaver)
OUTPOST_COMPONENT(GuiStateReader)

TEST(Gui, TapsPressButtonsWhenTheFingerLiftsInsideCountingFromTheBottom) {
  struct Case {
    glm::vec2 down, up;  // touch-screen pixels, from the bottom-left corner
    // A y of 850 from the bottom is 1080 - 850 = 230 from the top, inside the button; 220 is 860
    // from the top, outside. So the second case goes down inside and lifts outside, and the third
    // never touches the button.
    int presses;
  };
  // The button spans y 200..250 from the top, so 830..880 from the bottom of a 1080 screen.
  for (Case c : {Case{{150, 850}, {150, 850}, 1}, Case{{150, 850}, {150, 220}, 0}, Case{{150, 220}, {150, 220}, 0}}) {
    World w;
    ASSERT_TRUE(w.load("objects:\n  - {name: P, components: [{type: GuiProbe}]}\n"));
    w.eng.input().setTouch(0, engine::TouchPhase::Began, c.down);
    // The finger going down gets a frame of its own before the same touch, 0, is set to ended.
    w.frames(1);
    EXPECT_EQ(w.get<GuiProbe>("P")->presses, 0) << "a finger going down presses nothing yet";
    w.eng.input().setTouch(0, engine::TouchPhase::Ended, c.up);
    // The second frame would show a lift that is counted twice.
    w.frames(2);
    EXPECT_EQ(w.get<GuiProbe>("P")->presses, c.presses) << c.up.y;
  }
}

TEST(Gui, DrawsRecordTheirStyleAndTheSkin) {
  World w;
  // The skin is changed before the first frame because the probe reads it while drawing.
  w.eng.gui().skin.font = "Stencil";
  w.eng.gui().skin.label.normalText = {0, 1, 0, 1};
  ASSERT_TRUE(w.load("objects:\n  - {name: P, components: [{type: GuiProbe}]}\n"));
  w.frames(1);
  const auto& d = w.eng.gui().draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].text, "Press");
  EXPECT_EQ(d[0].font, "Stencil");
  EXPECT_EQ(d[0].fontSize, 30);
  EXPECT_EQ(d[0].textColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(d[0].pressedTextColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(d[0].hoverTextColor, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(d[1].textColor, engine::Color(0, 1, 0, 1)) << "a label without a style uses the skin's";
}

TEST(Gui, TexturesAreReadByNameOrWithTheirSize) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: P
    components:
      - type: GuiProbe
        icon: {name: Enemy, size: [32, 16]}
        icons: [Compass, {name: Bg}]
)"));
  auto* p = w.get<GuiProbe>("P");
  EXPECT_EQ(p->icon.name, "Enemy");
  EXPECT_EQ(p->icon.width, 32);
  EXPECT_EQ(p->icon.height, 16);
  ASSERT_EQ(p->icons.size(), 2u);
  EXPECT_EQ(p->icons[0].name, "Compass");
  // A bare name carries no size, so the width stays 0.
  EXPECT_EQ(p->icons[0].width, 0);
  EXPECT_EQ(p->icons[1].name, "Bg");

  std::vector<std::string> faults;
  // Adding the scene succeeds even with the unknown key; the fault appears only on the switch,
  // when the component's fields are read.
  ASSERT_TRUE(w.eng.scenes().addScene(
      "Bad", "objects:\n  - {name: Q, components: [{type: GuiProbe, icon: {name: E, colour: red}}]}\n", faults));
  EXPECT_FALSE(w.eng.scenes().switchTo("Bad"));
  EXPECT_TRUE(w.log.has("Bad.yaml:2: Q/GuiProbe.icon: unknown texture key 'colour' (name, size)"));
}

TEST(Gui, AnIconWithoutASizeLoadsWithAWarningThatCheckReports) {
  World w;
  const std::string scene = "objects:\n  - {name: P, components: [{type: GuiProbe, marks: [{name: Dot, size: [8, 8]}, Enemy]}]}\n";
  std::vector<std::string> faults, warnings;
  ASSERT_TRUE(w.eng.scenes().addScene("Icons", scene, faults));
  ASSERT_TRUE(w.eng.scenes().switchTo("Icons")) << "a warning does not stop the load";
  EXPECT_TRUE(w.log.has("Icons.yaml:2: P/GuiProbe.marks: icon 'Enemy' has no size and draws 0 x 0: give {name: Enemy, "
                        "size: [w, h]}"));
  EXPECT_EQ(w.get<GuiProbe>("P")->marks[0].width, 8);
  // Faults are returned and warnings go to the separate list, so a scene with an unsized icon
  // still checks as free of faults. Only Enemy lacks a size, hence one warning.
  EXPECT_TRUE(w.eng.scenes().checkAll(&warnings).empty());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST(Gui, EachComponentsStepStartsWithFreshColourDepthAndMatrix) {
  World w;
  // The draws come out as A's leaver, B's reader, then B's leaver, so the reader runs straight
  // after a step that left its state changed.
  ASSERT_TRUE(w.load("objects:\n  - {name: A, components: [{type: GuiStateLeaver}]}\n"
                     "  - {name: B, components: [{type: GuiStateReader}, {type: GuiStateLeaver}]}\n"));
  w.frames(2);
  const auto& d = w.eng.gui().draws();
  // Two frames ran, yet there are three draws and not six: the list holds one frame's worth.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[1].texture, "Stick");
  EXPECT_EQ(d[1].color, engine::Color(1, 1, 1, 1)) << "the colour of the step before leaked";
  EXPECT_EQ(d[1].depth, 0) << "the depth of the step before leaked";
  EXPECT_TRUE(d[0].underCanvases);
  EXPECT_FALSE(d[1].underCanvases) << "the layer of the step before leaked";
  EXPECT_EQ(d[1].matrix, glm::mat3(1)) << "the matrix of the step before leaked";
  // Had the first turn of 30 been kept, this one would add to it and the matrices would differ.
  EXPECT_EQ(d[2].matrix, d[0].matrix) << "a turn is not turned again by the one before it";
}

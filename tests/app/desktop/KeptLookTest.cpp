// The window keeps what it worked out about each object and each UI list between frames; these
// change the world while it plays and read the very next frame back.
#include "Screenshot.h"
#include "app/desktop/Desktop.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Ui.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using desktop_test::Rgb;
using desktop_test::Shot;

namespace {

// A camera 6 m before the origin, a still sky behind what it looks at.
const std::string kView = R"(
objects:
  - name: Camera
    tag: MainCamera
    position: [0, 1.5, -6]
    components: [{type: Camera, fieldOfView: 60}]
  - name: Sun
    rotation: [50, 30, 0]
    components: [{type: Light, kind: Directional}, {type: Sky, clouds: 0}]
)";

// A 3 m block whose material names no colour, so that its colour comes from the names up its
// hierarchy.
const std::string kScene = kView + R"(
  - name: Holder
    position: [0, 1.5, 0]
    children:
      - name: Block
        scale: [3, 3, 3]
        components: [{type: MeshRenderer, mesh: Cube, materials: [Plain]}]
  - name: Sand
    position: [0, 1.5, 0]
)";

// A crate on a rig before the camera, an object before it that shows nothing yet, and to the
// left a post whose own names name no colour.
const std::string kRigScene = kView + R"(
  - name: Rig
    position: [0, 1.5, 0]
    children:
      - name: Crate
        scale: [2, 2, 2]
        components: [{type: MeshRenderer, mesh: Cube, materials: [Plain]}]
  - name: Water
    position: [0, 1.5, -3]
  - name: Stand
    position: [-3, 1.5, 0]
    children:
      - name: Post
        components: [{type: MeshRenderer, mesh: Cube, materials: [Plain]}]
)";

// The colour tests compare channels with each other rather than with fixed values, so that light
// and shade do not decide them: (60, 90, 50) and (120, 160, 110) are both green.
bool green(const Rgb& c) { return c.g > c.r + 20 && c.g > c.b + 20; }
bool blue(const Rgb& c) { return c.b > c.r + 40 && c.b > c.g + 10; }
bool red(const Rgb& c) { return c.r > c.g + 60 && c.r > c.b + 60; }
// Sand needs green well above blue, which keeps it apart from red: (200, 180, 130) is sandy, while
// (200, 60, 50) is red, its green only 10 above its blue.
bool sandy(const Rgb& c) { return c.r > c.b + 40 && c.g > c.b + 25; }
// The one absolute test: near-white in all three channels, used to find the pixels of texts.
bool bright(const Rgb& c) { return c.r > 220 && c.g > 220 && c.b > 220; }
// Weaker than the others: it asks only for red over blue, enough to tell the crate from what
// stands around it. A red surface is warm too.
bool warm(const Rgb& c) { return c.r > c.b + 30; }

// One change and how to recognise it. Steps share one world and run in order, so each starts from
// what the steps before it left, including the names.
struct Step {
  const char* what;
  std::function<void(testing_support::World&)> change;
  std::function<bool(const Shot&)> shows;  // false before the change, true in the next frame
};

// Plays the steps in one window, a few frames apart, and checks each against the frames just
// before and after it.
void play(const std::vector<Step>& steps, const std::string& scene = kScene) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::World w{engine::EngineConfig{"", 1.0f / 60, 1, 1280, 720}};
  ASSERT_TRUE(w.load(scene));
  // The process id keeps test runs at the same time from overwriting each other's pictures.
  const auto dir = std::filesystem::temp_directory_path() / ("outpost-kept-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto shot = [&](size_t i, bool after) { return dir / (std::to_string(i) + (after ? "b.png" : "a.png")); };
  outpost::desktop::WindowOptions o;
  o.fixedFrameTime = 1.0 / 60;
  // Ten frames to settle, then three for each step: five steps make 25 frames.
  o.frames = 10 + 3 * static_cast<long>(steps.size());
  // Declared before the callback that refers to it and filled by open() further down; the callback
  // first uses it in frame 10, when the window is playing.
  std::unique_ptr<outpost::desktop::Desktop> window;
  o.beforeFrame = [&](long f) {
    // Of each step's three frames the first is pictured unchanged, the second is changed and
    // pictured, and the third is left alone. Step 1, for example, has frames 13, 14 and 15.
    if (f < 10 || (f - 10) % 3 == 2) return;
    const auto i = static_cast<size_t>((f - 10) / 3);
    if (i >= steps.size()) return;
    const bool after = (f - 10) % 3 == 1;
    // The change comes before the picture is asked for, both ahead of the same frame, so anything
    // kept from the last frame gets no extra frame to catch up.
    if (after) steps[i].change(w);
    window->screenshotNextFrame(shot(i, after).string());
  };
  std::string error;
  window = outpost::desktop::Desktop::open(o, error);
  ASSERT_TRUE(window) << error;
  window->play(w.eng);
  window.reset();
  for (size_t i = 0; i < steps.size(); ++i) {
    Shot before, after;
    ASSERT_TRUE(desktop_test::readPng(shot(i, false), before) && desktop_test::readPng(shot(i, true), after));
    // Without this check a picture that already looked right before the change would let the next
    // line pass and prove nothing.
    EXPECT_FALSE(steps[i].shows(before)) << steps[i].what << ": already so before the change";
    EXPECT_TRUE(steps[i].shows(after)) << steps[i].what << ": not seen in the next frame";
  }
  std::filesystem::remove_all(dir);
}

// The object of that name, wherever it hangs.
engine::SceneObject& named(testing_support::World& w, std::string_view name) {
  // The first object that has the name now: after a rename the old name no longer finds it.
  // Throwing makes a wrong name in a step end with a message instead of a null pointer.
  for (auto& o : w.eng.objects())
    if (o->name == name) return *o;
  throw std::runtime_error("no object " + std::string(name));
}
engine::MeshRenderer& block(testing_support::World& w) { return *named(w, "Block").getComponent<engine::MeshRenderer>(); }
Rgb middle(const Shot& s) { return s.at(640, 360); }

// Makes only the placed object. The text comes from addText(), so that a step can put a Canvas on
// the object first.
engine::SceneObject& textObject(testing_support::World& w, const char* name, glm::vec3 at) {
  engine::SceneObject& o = w.eng.createObject(name);
  o.transform.setPosition(at);
  return o;
}

void addText(engine::SceneObject& o, int size) {
  auto& t = o.addComponent<engine::Text>();
  t.text = "OUTPOST";
  t.fontSize = size;
}

// Counts in a box of 400 by 320 pixels around the middle. The steps ask for over 300 when a text
// shows and under 50 when it is gone, so a few stray bright pixels do not matter.
int brightPixels(const Shot& s) { return s.count(440, 200, 840, 520, bright); }

}  // namespace

// The ball's check is at 150 pixels left and up from the middle, about 212 away. At this camera
// the block's front face reaches about 208 pixels to each side and covers that point, while a ball
// 3 m across reaches only about 161 from the middle.
TEST(KeptLook, ANameMeshMaterialOrParentChangedWhilePlayingIsSeenInTheNextFrame) {
  play({
      {"the block renamed", [](auto& w) { named(w, "Block").name = "Grass"; },
       [](const Shot& s) { return green(middle(s)); }},
      {"its parent renamed, the block's own name naming no colour",
       [](auto& w) {
         // The block gets its old name back in the same step: its own name is looked at before its
         // parent's, so Grass would keep it green whatever the parent is called.
         named(w, "Grass").name = "Block";
         named(w, "Holder").name = "Water";
       },
       [](const Shot& s) { return blue(middle(s)); }},
      {"moved under another parent", [](auto& w) { named(w, "Block").setParent(&named(w, "Sand")); },
       [](const Shot& s) { return sandy(middle(s)); }},
      {"its material renamed", [](auto& w) { block(w).materials().front().name = "Blood"; },
       [](const Shot& s) { return red(middle(s)); }},
      {"another mesh: a ball leaves the block's corner to the sky", [](auto& w) { block(w).mesh = "Sphere"; },
       [](const Shot& s) { return !red(s.at(640 - 150, 360 - 150)); }},
  });
}

// Each kind of removal is tried: first only the Text component goes and its object stays, then a
// whole object goes with its canvas and text. Each removal also clears the middle for the step
// after it.
TEST(KeptLook, TextsAndCanvasesMadeOrDestroyedWhilePlayingAreDrawnAndGoneInTheNextFrame) {
  play({
      {"a text in the world on a new object",
       [](auto& w) { addText(textObject(w, "Label", {0, 1.5f, -2}), 40); },
       [](const Shot& s) { return brightPixels(s) > 300; }},
      {"that text destroyed", [](auto& w) { w.eng.destroy(*w.eng.find("Label")->template getComponent<engine::Text>()); },
       [](const Shot& s) { return brightPixels(s) < 50; }},
      {"a new canvas with a text", [](auto& w) {
         engine::SceneObject& o = textObject(w, "Overlay", {0, 0, 0});
         o.addComponent<engine::Canvas>();
         addText(o, 90);
       },
       [](const Shot& s) { return brightPixels(s) > 300; }},
      {"that canvas destroyed", [](auto& w) { w.eng.destroy(*w.eng.find("Overlay")); },
       [](const Shot& s) { return brightPixels(s) < 50; }},
  });
}

// The points follow from the 60 degree view, which puts 360 / tan(30) = 623.5 pixels on one metre
// at one metre away. The crate's centre, moved 4 m aside at a distance of 6 m, lands 415 pixels
// right of the middle, and the post, 3 m to the left, 311 pixels left of it.
TEST(KeptLook, ComponentsAddedOrDestroyedAMovedParentAndANewSkyAreSeenInTheNextFrame) {
  play(
      {
          {"a collider given to an object that showed nothing",
           [](auto& w) { named(w, "Water").template addComponent<engine::BoxCollider>().size = glm::vec3(1); },
           [](const Shot& s) { return blue(middle(s)); }},
          {"that collider destroyed",
           [](auto& w) { w.eng.destroy(*named(w, "Water").template getComponent<engine::BoxCollider>()); },
           [](const Shot& s) { return !blue(middle(s)); }},
          {"a mesh renderer given to it", [](auto& w) {
             // These lambdas take auto&, so the types depend on a template parameter and the word
             // template is needed before addComponent<...>.
             named(w, "Water").template addComponent<engine::MeshRenderer>().mesh = "Cube";
           },
           [](const Shot& s) { return blue(middle(s)); }},
          {"the crate's parent moved aside", [](auto& w) { named(w, "Rig").transform.setPosition({4, 1.5f, 0}); },
           [](const Shot& s) { return warm(s.at(640 + 415, 360)) && !warm(middle(s)); }},
          {"the post's parent renamed", [](auto& w) { named(w, "Stand").name = "Blood"; },
           [](const Shot& s) { return red(s.at(640 - 311, 360)); }},
          {"the sky switched off and a red one added", [](auto& w) {
             // The first sky is only disabled and its object stays, so the window has to turn to
             // the other sky while both components exist.
             named(w, "Sun").template getComponent<engine::Sky>()->setEnabled(false);
             auto& sky = w.eng.createObject("Dusk").template addComponent<engine::Sky>();
             // Top and horizon get the same red and the clouds are off, so the height of the
             // sampled point in the sky does not matter.
             sky.top = sky.horizon = engine::Color(0.9f, 0.1f, 0.1f, 1);
             sky.clouds = 0;
           },
           [](const Shot& s) { return red(s.at(200, 100)); }},
      },
      kRigScene);
}

// What a shot leaves where it lands, read back from the window's own screenshots.
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using desktop_test::Rgb;
using desktop_test::Shot;
using desktop_test::screenshot;

namespace {

// A place of its own for each run: a camera (under `fov`, holding what `held` describes) 4 m
// before `objects` (a scene's object lines), and a kit gun that fires once along the view at
// frame 20 when `fire` is set.
struct Range {
  std::filesystem::path dir;
  explicit Range(const std::string& objects, bool fire, int fov = 60, const std::string& held = "") {
    static int serial = 0;
    dir = std::filesystem::temp_directory_path() /
          ("outpost-effects-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.yaml") << "scenes:\n  - { name: \"Range\", file: scenes/Range.yaml }\ntemplates: []\n";
    std::ofstream(dir / "scenes" / "Range.yaml")
        << "objects:\n"
           "  - name: Camera\n    tag: MainCamera\n    position: [0, 1.2, -4]\n"
           "    components: [{type: Camera, fieldOfView: " << fov << "}]\n" << held
        << "  - name: Gun\n    components: [{type: WeaponShot, range: 100}]\n"
           "  - name: Sun\n    rotation: [50, 30, 0]\n"
           "    components: [{type: Light, kind: Directional, shadows: true}, {type: Sky, clouds: 0}]\n"
           "  - name: Ground\n    components:\n      - {type: MeshCollider, boxes: [[0, -0.5, 0, 40, 1, 40]]}\n"
           "      - {type: MeshRenderer, mesh: Yard, materials: [Grass]}\n"
        << objects;
    std::ofstream(dir / "input.txt") << (fire ? "20 message Gun fire\n" : "");
  }
  ~Range() { std::filesystem::remove_all(dir); }
  [[nodiscard]] Shot at(int frame) const {
    return screenshot("--assets " + dir.string() + " --scene Range --input " + (dir / "input.txt").string(), frame);
  }
};

const std::string kWall = "  - name: Wall\n    position: [0, 1.5, 0]\n    scale: [4, 3, 0.4]\n"
                          "    components: [{type: BoxCollider}, {type: MeshRenderer, mesh: Cube, materials: [%]}]\n";
// A rifle held as the player holds one: the kit's weapon, its model a child.
const std::string kRifle = "    children:\n      - name: Rifle\n        position: [0.2, -0.22, 0.42]\n"
                           "        components: [{type: Weapon, haveWeapon: true}]\n        children:\n"
                           "          - {name: Model, components: [{type: MeshRenderer, mesh: M4, materials: [Gun]}]}\n";
const std::string kSoldier =
    "  - name: Soldier\n    tag: Flesh\n    rotation: [0, 180, 0]\n    components:\n"
    "      - {type: MeshRenderer, mesh: Soldier, materials: [Soldier]}\n"
    "      - {type: CapsuleCollider, radius: 0.35, height: 1.6, center: [0, 0.9, 0]}\n"
    "      - {type: Animator, parameters: [currentState], states: [Idle], defaultState: Idle}\n";

std::string wallOf(const std::string& material) {
  std::string s = kWall;
  return s.replace(s.find('%'), 1, material);
}

// Pixels of `a` that `looks` picks and that differ from `b`, and where they are.
struct Change {
  int pixels = 0;
  double x = 0, y = 0;  // their centre
};
Change changed(const Shot& a, const Shot& b, const std::function<bool(const Rgb&)>& looks) {
  Change c;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 45 || !looks(p)) continue;
      ++c.pixels;
      c.x += x;
      c.y += y;
    }
  if (c.pixels) {
    c.x /= c.pixels;
    c.y /= c.pixels;
  }
  return c;
}

}  // namespace

// A shot at a concrete wall kicks up dust, one at a metal plate throws hot sparks, one at a
// soldier a red puff, right where the cross-hair was; a moment later nothing of it is left.
TEST(Effects, AShotLeavesDustSparksOrBloodWhereItLandsAndThenItIsGone) {
  struct Case {
    const char* name;
    std::string target;
    std::function<bool(const Rgb&)> looks;
    int least;
  };
  const Case cases[] = {
      {"dust on concrete", wallOf("Concrete"), [](const Rgb&) { return true; }, 1000},
      {"sparks on metal", wallOf("Metal"), [](const Rgb& c) { return c.r > 200 && c.g > 120 && c.b < c.g - 40; }, 150},
      {"blood on a soldier", kSoldier, [](const Rgb& c) { return c.r > 70 && c.r > 2.5 * c.g && c.r > 2.5 * c.b; }, 400},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Range range(k.target, true);
    const Shot soon = range.at(23), later = range.at(110);
    ASSERT_TRUE(soon.ok() && later.ok());
    const Change shows = changed(soon, later, k.looks);
    EXPECT_GT(shows.pixels, k.least);
    EXPECT_NEAR(shows.x, 640, 60) << "where the shot landed";
    EXPECT_NEAR(shows.y, 360, 60) << "where the shot landed";
    EXPECT_LT(shows.pixels, 20000) << "a puff, not a changed picture";
    if (&k == &cases[0]) {  // gone: the same as a frame where nothing was fired
      const Shot quiet = Range(k.target, false).at(110);
      ASSERT_TRUE(quiet.ok());
      EXPECT_LT(changed(later, quiet, [](const Rgb&) { return true; }).pixels, 10);
    }
  }
}

// The player's own rifle is drawn under a view of its own: at a wide field of view it stays the
// size it is at the usual one (it is not shrunk and stretched towards the corner), and standing
// right at a wall it stays in sight instead of going into the wall.
TEST(Effects, TheFirstPersonGunKeepsItsSizeAtAWideViewAndStaysOutOfWalls) {
  struct Gun {
    int pixels = 0, left = 9999, top = 9999;
  };
  auto gun = [](const Shot& s) {  // the dark steel and polymer in the lower right quarter
    Gun g;
    for (int y = s.height / 2; y < s.height; ++y)
      for (int x = s.width / 2; x < s.width; ++x) {
        const Rgb c = s.at(x, y);
        if (c.luma() >= 70 || std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) >= 30) continue;
        ++g.pixels;
        g.left = std::min(g.left, x);
        g.top = std::min(g.top, y);
      }
    return g;
  };
  const Gun usual = gun(Range("", false, 60, kRifle).at(5));
  ASSERT_GT(usual.pixels, 2000) << "the rifle in view";
  const std::string closeWall = "  - name: Wall\n    position: [0, 1.5, -3.5]\n    scale: [4, 3, 0.1]\n"
                                "    components: [{type: BoxCollider}, {type: MeshRenderer, mesh: Cube, materials: [Sand]}]\n";
  struct Case {
    const char* name;
    int fov;
    std::string objects;
  };
  for (const Case& k : {Case{"a wide view", 110, ""}, Case{"nose to a wall", 60, closeWall}}) {
    SCOPED_TRACE(k.name);
    const Gun g = gun(Range(k.objects, false, k.fov, kRifle).at(5));
    EXPECT_NEAR(g.pixels, usual.pixels, usual.pixels / 5);
    EXPECT_NEAR(g.left, usual.left, 30);
    EXPECT_NEAR(g.top, usual.top, 30);
  }
}

// The player's knife, held where the player template holds it, shows the flat of its blade (a
// broad bright blade at the lower right), not its edge (a thin spike).
TEST(Effects, TheFirstPersonKnifeShowsTheFlatOfItsBlade) {
  const std::string knife = "    children:\n      - name: Knife\n        position: [0.22, -0.2, 0.35]\n"
                            "        components: [{type: Weapon, haveWeapon: true, melee: true}]\n        children:\n"
                            "          - {name: Model, components: [{type: MeshRenderer, mesh: Knife, materials: [Steel]}]}\n";
  const Shot with = Range("", false, 60, knife).at(5), without = Range("", false).at(5);
  const auto steel = [](const Rgb& c) { return c.luma() >= 120 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40; };
  const Change blade = changed(with, without, steel);
  EXPECT_GT(blade.pixels, 6000) << "the blade's flat in view";
  EXPECT_GT(blade.x, with.width / 2);
  EXPECT_GT(blade.y, with.height / 2);
}

namespace {

// A soldier seen from the side, his capsule `height` tall; the pixels of him above the horizon.
std::string sideways(const char* height) {
  return std::string("  - name: Soldier\n    tag: Flesh\n    rotation: [0, 90, 0]\n    components:\n"
                     "      - {type: MeshRenderer, mesh: Soldier, materials: [Soldier]}\n"
                     "      - {type: CapsuleCollider, radius: 0.35, height: ") +
         height + ", center: [0, 0.9, 0]}\n"
                  "      - {type: Animator, parameters: [currentState], states: [Idle], defaultState: Idle}\n";
}

struct Head {
  int top = 9999;
  double x = 0;  // the middle of his top 30 rows
};
Head head(const Shot& s) {
  Head h;
  int n = 0;
  for (int y = 0; y < 370; ++y)
    for (int x = 400; x < 880; ++x) {
      const Rgb c = s.at(x, y), sky = s.at(100, y);
      if (std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) < 40) continue;
      h.top = std::min(h.top, y);
      if (y > h.top + 30) continue;
      h.x += x;
      ++n;
    }
  if (n) h.x /= n;
  return h;
}

}  // namespace

// A soldier the player's shot strikes jolts back for a moment and then stands as before; one
// whose body (its capsule) is low is drawn crouching, his head well down.
TEST(Effects, AStruckSoldierFlinchesAndOneWithALowBodyCrouches) {
  const Range struck(sideways("1.6"), true);
  const Head jolted = head(struck.at(26)), after = head(struck.at(80));
  const Head still = head(Range(sideways("1.6"), false).at(80)), low = head(Range(sideways("1.0"), false).at(80));
  ASSERT_LT(still.top, 300) << "the soldier's head against the sky";
  EXPECT_GT(std::abs(jolted.x - still.x), 12) << "thrown back by the hit";
  EXPECT_NEAR(after.x, still.x, 3) << "and standing again";
  EXPECT_NEAR(after.top, still.top, 3);
  EXPECT_GT(low.top - still.top, 40) << "crouching";
}

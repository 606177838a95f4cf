// Scene files written to hurt: expansion bombs, numbers that are no numbers, sizes the world
// cannot build. Each is refused when the scene is built (the same path for `check` and the
// game), with the file and line, long before memory or time suffer.
#include "support/World.h"

#include "engine/physics/Colliders.h"
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

// Nine levels of nine aliases: 609 bytes that stand for 387 million values.
std::string aliasBomb() {
  std::string text = "a0: &a0 [x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i <= 9; ++i) {
    const std::string prev = "*a" + std::to_string(i - 1);
    text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [" + prev;
    for (int k = 1; k < 9; ++k) text += ", " + prev;
    text += "]\n";
  }
  return text + "objects: []\n";
}

// Faults of parsing and building `yaml` as a scene.
std::vector<std::string> faultsOf(const std::string& yaml) {
  testing_support::World w;
  std::vector<std::string> faults;
  auto desc = engine::parseScene(yaml, "hostile.yaml", faults);
  if (desc && faults.empty()) {
    for (auto* r : engine::buildScene(w.eng, *desc, faults)) w.eng.discard(*r);
  }
  return faults;
}

}  // namespace

TEST(HostileScenes, AreRefusedWithTheirFileAndLine) {
  struct Case {
    std::string name, yaml, fault;
  };
  const Case cases[] = {
      {"alias bomb", aliasBomb(), "the file expands to more than 1000000 values"},
      {"template naming itself four times",
       "templates:\n  - name: T\n    children: [{template: T}, {template: T}, {template: T}, {template: T}]\n"
       "objects:\n  - {template: T}\n",
       "the scene expands to more than 100000 objects"},
      {"nan", "objects:\n  - {name: A, components: [{type: SphereCollider, radius: nan}]}\n",
       "hostile.yaml:2: A/SphereCollider.radius: expected a finite number, not 'nan'"},
      {"inf in a list", "objects:\n  - {name: A, position: [0, -inf, 0]}\n", "expected a finite number, not '-inf'"},
      {"past a float", "objects:\n  - {name: A, components: [{type: BoxCollider, size: [1, 1e999, 1]}]}\n",
       "expected a finite number, not '1e999'"},
      {"negative radius", "objects:\n  - {name: A, components: [{type: SphereCollider, radius: -1}]}\n",
       "hostile.yaml:2: A/SphereCollider: radius: a sphere needs a positive radius"},
      {"flat box", "objects:\n  - {name: A, components: [{type: BoxCollider, size: [1, 0, 1]}]}\n",
       "a box needs three sizes other than 0"},
      {"negative box of a level mesh",
       "objects:\n  - name: Level\n    components:\n      - {type: MeshCollider, boxes: [[0, 0, 0, 4, -1, 4]]}\n",
       "hostile.yaml:4: Level/MeshCollider: box 0 needs centre x y z, a positive size"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = faultsOf(c.yaml);
    ASSERT_FALSE(faults.empty()) << c.name;
    const bool said = std::any_of(faults.begin(), faults.end(), [&](auto& f) { return f.find(c.fault) != std::string::npos; });
    EXPECT_TRUE(said) << c.name << ": " << faults.front();
    EXPECT_LE(faults.size(), 2u) << c.name << ": one fault, not one per copy";
  }
}

// A collider whose size becomes nan at run time is left out with one line, not one per frame.
TEST(HostileScenes, ANanColliderSizeIsOneLineNotOnePerFrame) {
  testing_support::World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: Ball, components: [{type: SphereCollider, radius: 1}]}\n"));
  w.frames(1);
  w.log.clear();
  w.get<engine::SphereCollider>("Ball")->radius = std::numeric_limits<float>::quiet_NaN();
  w.frames(30);
  EXPECT_EQ(w.log.errors(), 1);
}

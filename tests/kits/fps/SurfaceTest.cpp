// What the kit's sounds take an object to be made of: bodies are flesh, then a word of a single
// material or of the object's (or its parents') name, else the place's own ground.
#include "support/World.h"

#include "kits/fps/Surface.h"

using testing_support::World;

TEST(Surface, BodiesThenMaterialsThenNamesThenTheGroundOfThePlace) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Soldier
    children:
      - {name: Body, tag: Flesh}
  - name: Crate7
    components: [{type: MeshRenderer, mesh: Box, materials: [Steel]}]
  - name: Truck
    children: [{name: Door}]
  - name: Level
    components: [{type: MeshRenderer, mesh: Outpost, materials: [Ground, Concrete, Crate]}]
  - name: Pillar
  - name: Thing
)"));
  struct Case {
    const char* path;
    const char* surface;
  };
  const Case cases[] = {{"Soldier/Body", "flesh"}, {"Crate7", "metal"},      {"Truck/Door", "metal"},
                        {"Level", "concrete"},     {"Pillar", "concrete"},  {"Thing", "concrete"}};
  for (const Case& c : cases) EXPECT_EQ(kits::fps::surfaceOf(*w.find(c.path), "concrete"), c.surface) << c.path;
  EXPECT_EQ(kits::fps::surfaceOf(*w.find("Thing"), "dirt"), "dirt");
  EXPECT_EQ(kits::fps::surfaceWord("SandbagWall"), "concrete") << "the first word that fits";
}

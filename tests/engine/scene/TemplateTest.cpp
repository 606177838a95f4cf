// Object templates: copies at run time, instances placed in scene files with values set per
// instance, and paths that resolve inside the copy first.
#include "support/World.h"

#include "engine/scene/SceneFile.h"

using testing_support::World;

namespace {
// Has one reference of each kind the tests need: to a child of the template, to an object of the
// scene and to a template. The hp number tells values set per instance from the template's own.
class Linker : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> part;     // inside the template
  engine::Ref<engine::SceneObject> manager;  // in the scene
  int hp = 1;
  engine::TemplateRef spawn;
  static void describe(engine::ClassBuilder<Linker>& c) {
    c.field("part", &Linker::part).field("manager", &Linker::manager).field("hp", &Linker::hp).field("spawn", &Linker::spawn);
  }
};
OUTPOST_COMPONENT(Linker)

// A component a scene adds to one template instance only.
class Extra : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  static void describe(engine::ClassBuilder<Extra>& c) { c.field("target", &Extra::target); }
};
OUTPOST_COMPONENT(Extra)

const char* kScene = R"(
templates:
  - name: Soldier
    children:
      - name: Gun
        components: [{type: Linker, part: Gun, hp: 7}]
    components:
      - {type: Linker, part: Gun, manager: Manager, hp: 100}
objects:
  - name: Manager
  - name: Squad
    children:
      - {name: A, template: Soldier, position: [1, 0, 0]}
      - name: B
        template: Soldier
        position: [2, 0, 0]
        set:
          Linker.hp: 250
          "Gun:Linker.hp": 9
  - name: Spawner
    components: [{type: Linker, spawn: Soldier}]
)";
}  // namespace

TEST(Templates, InstancesInASceneResolveInsideThemselvesFirstAndTakeTheirOwnValues) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  auto* a = w.get<Linker>("Squad/A");
  auto* b = w.get<Linker>("Squad/B");
  ASSERT_TRUE(a && b);
  // Both instances use the same path "Gun", yet each has to find its own child and not the first
  // Gun in the scene.
  EXPECT_EQ(a->part.get(), w.find("Squad/A/Gun"));
  EXPECT_EQ(b->part.get(), w.find("Squad/B/Gun"));
  // The template holds no Manager, so the search goes on to the scene.
  EXPECT_EQ(a->manager.get(), w.find("Manager"));
  EXPECT_EQ(a->hp, 100);
  // B's "set" entry replaces the template's 100, while A, made from the same template, keeps it.
  EXPECT_EQ(b->hp, 250);
  // The part before the colon picks a child, so "Gun:Linker.hp" changes B's gun to 9 and leaves
  // both the Linker on B itself and A's gun (7) alone.
  EXPECT_EQ(w.get<Linker>("Squad/B/Gun")->hp, 9);
  EXPECT_EQ(w.get<Linker>("Squad/A/Gun")->hp, 7);
  EXPECT_FLOAT_EQ(w.find("Squad/B")->transform.position().x, 2);
}

TEST(Templates, ARunTimeCopyIsLiveAndSeesTheScene) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  auto* spawner = w.get<Linker>("Spawner");
  // The field holds a template found by its name in the scene file. It must be set before its
  // pointer is used below.
  ASSERT_TRUE(spawner->spawn);
  engine::SceneObject* copy = w.eng.instantiate(*spawner->spawn.ptr, {5, 0, 5}, {1, 0, 0, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  auto* l = copy->getComponent<Linker>();
  // Compared with the copy's own child, since the scene already has other Guns under Squad that
  // would match by name.
  EXPECT_EQ(l->part.get(), copy->findChild("Gun"));
  EXPECT_EQ(l->manager.get(), w.find("Manager"));
  EXPECT_FLOAT_EQ(copy->transform.position().z, 5);
}

TEST(Templates, FaultsInInstancesNameTheSceneFileAndLine) {
  World w;
  const std::string bad = R"(templates:
  - name: T
    components: [{type: Linker}]
objects:
  - {name: X, template: Missing}
  - name: Y
    template: T
    set:
      Linker.nope: 1
      "NoChild:Linker.hp": 2
      Camera.fieldOfView: 3
)";
  // These faults only show when the instances are built, so adding the scene succeeds and the
  // switch fails.
  ASSERT_TRUE(w.add(bad, "Bad"));
  w.log.clear();
  EXPECT_FALSE(w.eng.scenes().switchTo("Bad"));
  // One attempt reports all four faults: a missing template on X does not keep Y's entries from
  // being looked at.
  EXPECT_TRUE(w.log.has("Bad.yaml:5: X: no object template named 'Missing'"));
  EXPECT_TRUE(w.log.has("Bad.yaml:9: Y/Linker.nope: unknown field"));
  EXPECT_TRUE(w.log.has("Bad.yaml:10: Y/NoChild/Linker.hp: the instance has no child 'NoChild'"));
  EXPECT_TRUE(w.log.has("Bad.yaml:11: Y/Camera.fieldOfView: no such component on that object"));
}

TEST(Templates, AnInstanceKeepsTheComponentsAndLayerItLists) {
  World w;
  ASSERT_TRUE(w.load(R"(
templates:
  - name: Soldier
    children: [{name: Gun}]
    components: [{type: Linker, hp: 100}]
objects:
  - name: Manager
  - name: A
    template: Soldier
    layer: 9
    components:
      - {type: Extra, target: Gun}
      - {type: Extra, target: Manager, enabled: false}
)"));
  engine::SceneObject* a = w.find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->layer, 9);
  EXPECT_EQ(a->getComponent<Linker>()->hp, 100) << "the template's own component stays";
  std::vector<Extra*> extras;
  // There are two Extras on the object, so the list is walked to collect both in their order. The
  // cast gives null for the template's Linker, which is passed over.
  for (auto& c : a->components())
    if (auto* e = dynamic_cast<Extra*>(c.get())) extras.push_back(e);
  // Stops the test here if one is missing, since both are read by index below.
  ASSERT_EQ(extras.size(), 2u) << "components listed on an instance were dropped";
  EXPECT_EQ(extras[0]->target.get(), w.find("A/Gun")) << "paths resolve inside the instance first";
  // Gun exists inside the instance and Manager only in the scene, so the pair covers both steps of
  // the path search.
  EXPECT_EQ(extras[1]->target.get(), w.find("Manager"));
  EXPECT_FALSE(extras[1]->enabled());
}

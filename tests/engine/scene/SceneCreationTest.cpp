// A scene's creation steps see the whole scene: objects later in the file are already active
// (though not necessarily created) when the first creation step runs.
#include "support/World.h"

using namespace testing_support;

namespace {

class Counter : public engine::Component {
 public:
  int seenAtCreation = -1;
  void awake() override {
    std::vector<Counter*> all;
    engine().findObjectsOfType(all);
    seenAtCreation = static_cast<int>(all.size());
  }
};

// Switches the next object off during its own creation step.
class SwitchOff : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  static void describe(engine::ClassBuilder<SwitchOff>& c) { c.field("target", &SwitchOff::target); }
  void awake() override {
    if (auto* t = target.get()) t->setActive(false);
  }
};

}  // namespace

OUTPOST_COMPONENT(Counter)
OUTPOST_COMPONENT(SwitchOff)

TEST(SceneCreation, TheFirstCreationStepSeesLaterObjectsAndObjectsSwitchedOffMeanwhileWaitForTheirTurn) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: First, components: [{type: Counter}, {type: SwitchOff, target: Third}]}
  - {name: Second, children: [{name: Child, components: [{type: Counter}]}]}
  - {name: Third, components: [{type: Counter}]}
  - {name: Off, active: false, components: [{type: Counter}]}
)"));
  EXPECT_EQ(w.get<Counter>("First")->seenAtCreation, 3);
  engine::SceneObject* third = nullptr;
  for (auto& o : w.eng.objects())
    if (o->name == "Third") third = o.get();
  EXPECT_EQ(third->getComponent<Counter>()->seenAtCreation, -1) << "switched off before its creation";
  third->setActive(true);
  EXPECT_EQ(third->getComponent<Counter>()->seenAtCreation, 3);
}

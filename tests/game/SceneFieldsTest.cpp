// A scene may set every public field of a component, even one its start step replaces (the
// animators, the spark's target, the applied materials, the players and sound sources found at
// start): such a value never keeps the scene from loading.
#include "support/World.h"

using testing_support::World;

TEST(SceneFields, FieldsFoundOrMadeAtStartMayBeSetInTheScene) {
  const char* const components[] = {
      "{type: SoldierAnimation, myAnimator: Other}",
      "{type: HackerAnimation, myAnimator: Other}",
      "{type: WarriorAnimation, myAnimator: Other}",
      "{type: SteelAnimation, myAnimator: Other}",
      "{type: SparkForce, lookTarget: Other}",
      "{type: RandomMaterial, allMaterials: [A, B], currentMaterial: [A]}",
      "{type: InputControl, FPSPlayerComponent: \"Other:FPSPlayer\"}",
      "{type: MainMenu2, aSource: \"Other:AudioSource\"}",
  };
  for (const char* component : components) {
    SCOPED_TRACE(component);
    World w;
    EXPECT_TRUE(w.load(std::string(R"(
objects:
  - {name: Other, components: [{type: Animator}, {type: FPSPlayer}, {type: AudioSource}]}
  - name: Self
    components: [{type: Animator}, {type: MeshRenderer}, {type: FPSPlayer}, )") +
                       component + "]\n"));
    w.frames(1);
  }
}

// Audio sources sound only while enabled on an active object.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"

using testing_support::World;

TEST(AudioSource, SwitchingItOrItsObjectOffStopsItAndOnAgainPlaysOnAwakeAgain) {
  for (bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object" : "component");
    World w;
    ASSERT_TRUE(w.load("objects:\n  - {name: Hum, components: [{type: AudioSource, clip: Hum, loop: true, "
                       "playOnAwake: true}]}\n"));
    auto* src = w.get<engine::AudioSource>("Hum");
    // The argument is the wanted state, so off(false) switches the source or its object off and
    // off(true) switches it back on.
    auto off = [&](bool on) {
      if (wholeObject) src->object().setActive(on);
      else src->setEnabled(on);
    };
    w.frames(1);
    EXPECT_TRUE(src->isPlaying());
    off(false);
    w.frames(1);
    EXPECT_FALSE(src->isPlaying());
    off(true);
    w.frames(1);
    EXPECT_TRUE(src->isPlaying());
    // One play comes from the first start and one from switching on again, which shows that the
    // clip was started anew.
    EXPECT_EQ(w.eng.audio().playCount("Hum"), 2);
  }
}

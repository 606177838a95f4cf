// Legacy animation clips: played by name for their length, looping, their events, bad entries.
#include "support/World.h"

#include "engine/anim/LegacyAnimation.h"

using namespace testing_support;

namespace {

// Counts the events it is sent.
class EventProbe : public engine::Component {
 public:
  int hits = 0;
  // Events name their target as text, so the method has to be registered under the same name the
  // scene's event entries use.
  static void describe(engine::ClassBuilder<EventProbe>& c) { c.method("hit", &EventProbe::hit); }
  void hit() { ++hits; }
};

}  // namespace

OUTPOST_COMPONENT(EventProbe)

TEST(LegacyAnimation, AClipPlaysByNameForItsLengthALoopGoesOnAndEventsFireEachPass) {
  World w;
  // Two clips are valid and three entries are bad. The repeated Orbit does not replace the first,
  // so its length stays 1.
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Rig
    components:
      - type: LegacyAnimation
        clips: ["Orbit: 1", "Spin: 0.5 loop", "broken", "Orbit: 2", "Bad: -1"]
        clip: Orbit
        events: ["Orbit @ 0: hit", "Orbit @ 0.5: hit", "Spin @ 0.25: hit", "Nope @ 1: hit"]
      - type: EventProbe
)"));
  auto* anim = w.get<engine::LegacyAnimation>("Rig");
  auto* probe = w.get<EventProbe>("Rig");
  EXPECT_TRUE(w.log.has("LegacyAnimation on 'Rig': 'broken': expected 'name: seconds' or 'name: seconds loop'"));
  EXPECT_TRUE(w.log.hasSubstring("'Orbit: 2': a clip of that name is already listed"));
  EXPECT_TRUE(w.log.hasSubstring("'Bad: -1'"));
  EXPECT_TRUE(w.log.hasSubstring("'Nope @ 1: hit': no clip of that name"));
  EXPECT_FLOAT_EQ(anim->clipLength("Orbit"), 1);

  EXPECT_TRUE(anim->isPlaying("Orbit")) << "the default clip plays when enabled";
  // At 0.9 s Orbit has passed its events at 0 and 0.5, giving two hits, and is still short of its
  // end at 1 s.
  w.seconds(0.9);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(probe->hits, 2);
  w.seconds(0.2);
  EXPECT_FALSE(anim->isPlaying());

  EXPECT_FALSE(anim->play("Missing"));
  EXPECT_TRUE(w.log.hasSubstring("no clip 'Missing'"));
  EXPECT_TRUE(anim->play("Spin"));
  // Spin lasts 0.5 s, so 2 s covers four laps, each passing the event at 0.25 once.
  w.seconds(2);
  EXPECT_TRUE(anim->isPlaying("Spin"));
  EXPECT_EQ(probe->hits, 2 + 4) << "one event per lap of a looping clip";
  anim->stop();
  EXPECT_FALSE(anim->isPlaying());
  // The automatic start of Orbit and the call for Spin count; the refused call for Missing does
  // not.
  EXPECT_EQ(anim->playCount(), 2);
}

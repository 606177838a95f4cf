// The sound and music switches, scene audio by the sound setting, and the one persistent menu
// music player with its per-frame fades.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/core/GameSoundController.h"
#include "game/core/MenuMusic.h"
#include "game/core/MusicButton.h"
#include "game/core/SoundButton.h"

using testing_support::World;

// Runs the two setting switches, the scene's sound controller and the menu music player in small
// scenes written as text. A test stores a setting first, loads the scene, steps the World by
// frames and then reads sprites, volume, playback state and the stored values. The switches and
// the music player share the stored GameMusic and GameSound numbers, so a change made through the
// settings store is seen by the components on a later frame. Here a stored 1 flips to 0, while 0
// or a missing key flips to 1, and 2 changes neither picture nor store.
TEST(SoundAndMusicSwitches, ShowAndFlipOnlyTheValuesTheyKnow) {
  struct Case {
    int stored;  // -1: never written
    const char* shownAtStart;
    const char* shownAfterClick;
    int storedAfterClick;
  };
  for (Case c : {Case{-1, "Off", "On", 1}, Case{1, "On", "Off", 0}, Case{0, "Off", "On", 1}, Case{2, "Start", "Start", 2}}) {
    World w;
    // With -1 neither key is written, so this case covers a new store; it must behave like a
    // stored 0.
    for (const char* key : {"GameSound", "GameMusic"})
      if (c.stored >= 0) w.prefs().setInt(key, c.stored);
    ASSERT_TRUE(w.load(R"(
objects:
  - name: Sound
    components:
      - {type: Image, sprite: Start}
      - {type: SoundButton, soundOnImage: On, soundOffImage: Off}
  - name: Music
    components:
      - {type: Image, sprite: Start}
      - {type: MusicButton, musicOnImage: On, musicOffImage: Off}
)"));
    w.frames(1);
    EXPECT_EQ(w.get<engine::Image>("Sound")->sprite, c.shownAtStart) << c.stored;
    EXPECT_EQ(w.get<engine::Image>("Music")->sprite, c.shownAtStart) << c.stored;
    w.get<game::SoundButton>("Sound")->onMyClick();
    w.get<game::MusicButton>("Music")->onMyClick();
    EXPECT_EQ(w.get<engine::Image>("Sound")->sprite, c.shownAfterClick) << c.stored;
    EXPECT_EQ(w.get<engine::Image>("Music")->sprite, c.shownAfterClick) << c.stored;
    EXPECT_EQ(w.prefs().getInt("GameSound", 0), c.storedAfterClick) << c.stored;
    EXPECT_EQ(w.prefs().getInt("GameMusic", 0), c.storedAfterClick) << c.stored;
  }
}

// StartOnly leaves the volume at 0 after the setting changes, while EveryTime raises it to
// maxVolume on the next frame. In both modes the source stays disabled, so the restored volume is
// not heard.
TEST(GameSoundController, SoundSwitchedOnLaterRestoresOnlyTheVolumeInEveryTimeMode) {
  struct Case {
    const char* mode;
    float volumeAfterSwitchOn;
  };
  for (Case c : {Case{"StartOnly", 0}, Case{"EveryTime", 0.7f}}) {
    World w;
    w.prefs().setInt("GameSound", 0);
    // The scene text ends at CheckForMusicAt so that the mode under test can be appended with the
    // closing brace.
    ASSERT_TRUE(w.load(std::string(R"(
objects:
  - name: Engine
    components:
      - {type: AudioSource, clip: Motor, volume: 1, loop: true, playOnAwake: true}
      - {type: GameSoundController, maxVolume: 0.7, CheckForMusicAt: )") + c.mode + "}\n"));
    w.frames(1);
    auto* src = w.get<engine::AudioSource>("Engine");
    EXPECT_FALSE(src->enabled());
    EXPECT_FALSE(src->isPlaying()) << "a switched-off source is silent";
    EXPECT_FLOAT_EQ(src->volume, 0);
    w.prefs().setInt("GameSound", 1);
    w.frames(1);
    EXPECT_FLOAT_EQ(src->volume, c.volumeAfterSwitchOn) << c.mode;
    EXPECT_FALSE(src->enabled()) << "stays off until the scene is loaded again";
    EXPECT_FALSE(src->isPlaying()) << "and silent";
  }
  World on;
  on.prefs().setInt("GameSound", 1);
  ASSERT_TRUE(on.load(R"(
objects:
  - name: Engine
    components:
      - {type: AudioSource, clip: Motor, volume: 0.2, loop: true, playOnAwake: true}
      - {type: GameSoundController, maxVolume: 0.7}
)"));
  // No frame is run before these checks: loading alone enables the source and replaces its own
  // volume of 0.2 with maxVolume, 0.7.
  EXPECT_TRUE(on.get<engine::AudioSource>("Engine")->enabled());
  EXPECT_TRUE(on.get<engine::AudioSource>("Engine")->isPlaying());
  EXPECT_FLOAT_EQ(on.get<engine::AudioSource>("Engine")->volume, 0.7f);
}

namespace {

// The source starts playing at volume 0, so what a test reads later comes from the fade alone.
const char* kMusicScene = R"(
objects:
  - name: MenuMusic
    components:
      - {type: MenuMusic, mSource: "MenuMusic:AudioSource"}
      - {type: AudioSource, clip: MenuTheme, loop: true, playOnAwake: true, volume: 0, spatial: false}
)";

// Counts the MenuMusic components in the whole engine, whichever scene they came from, so a second
// player left by a reload would show up as 2.
int musicPlayers(World& w) {
  std::vector<game::MenuMusic*> all;
  w.eng.findObjectsOfType(all);
  return static_cast<int>(all.size());
}

}  // namespace

TEST(MenuMusic, FadesInOnTheMenusOutInMissionsAndBackInWhilePaused) {
  World w;
  w.prefs().setInt("GameMusic", 1);
  ASSERT_TRUE(w.add("objects:\n  - {name: Ground}\n", "4_Mission1"));
  ASSERT_TRUE(w.load(kMusicScene, "1_Splash"));
  auto* src = w.get<engine::AudioSource>("MenuMusic");
  w.frames(50);
  EXPECT_NEAR(src->volume, 0.5f, 1e-4) << "0.01 per frame";
  // 50 + 51 frames is one step more than the 100 needed at 0.01 each, which leaves room for float
  // rounding before the volume is held at 1.
  w.frames(51);
  EXPECT_FLOAT_EQ(src->volume, 1);

  w.eng.scenes().loadScene("4_Mission1");
  // The requested scene becomes current only once a frame has run, so the name is checked after
  // it.
  w.frames(1);
  ASSERT_EQ(w.eng.scenes().currentName(), "4_Mission1");
  // With the frame above this makes 99 steps down from 1, leaving about 0.01; the two frames that
  // follow take it to 0.
  w.frames(98);
  EXPECT_GT(src->volume, 0) << "about 100 frames to fade out";
  w.frames(2);
  EXPECT_FLOAT_EQ(src->volume, 0);

  w.eng.time.timeScale = 0;  // the mission is paused
  // Frames still step the fade at time scale 0: 30 frames of 0.01 give 0.3, and the 10 unpaused
  // frames after them take it back to 0.2.
  w.frames(30);
  EXPECT_NEAR(src->volume, 0.3f, 1e-4);
  w.eng.time.timeScale = 1;
  w.frames(10);
  EXPECT_NEAR(src->volume, 0.2f, 1e-4);
  EXPECT_TRUE(src->isPlaying()) << "a fade never stops the music";
}

TEST(MenuMusic, ReloadingItsSceneKeepsOnePlayerAndTheMusicGoesOn) {
  World w;
  w.prefs().setInt("GameMusic", 1);
  ASSERT_TRUE(w.add("objects:\n  - {name: MenuRoot}\n", "2_Menu"));
  ASSERT_TRUE(w.load(kMusicScene, "1_Splash"));
  w.frames(60);
  w.eng.scenes().loadScene("2_Menu");
  w.frames(60);
  w.eng.scenes().loadScene("1_Splash");
  w.frames(60);
  EXPECT_EQ(musicPlayers(w), 1);
  // The copy of the player in the reloaded scene also wakes and logs, hence two lines, though only
  // one player remains.
  EXPECT_EQ(w.log.count("Awake Function Calling"), 2);
  EXPECT_EQ(w.eng.audio().playCount("MenuTheme"), 1) << "the music did not restart";
  // Three runs of 60 frames are 3 seconds of music, so a restart at either scene change would
  // leave the time well short of 3.
  EXPECT_NEAR(w.get<engine::AudioSource>("MenuMusic")->time(), 3.0f, 0.05f);
}

TEST(MenuMusic, TheMusicSwitchPausesAndResumesWithinAFrameAndOtherValuesLeaveIt) {
  World w;
  w.prefs().setInt("GameMusic", 1);
  ASSERT_TRUE(w.load(kMusicScene, "2_Menu"));
  auto* src = w.get<engine::AudioSource>("MenuMusic");
  w.frames(60);
  w.prefs().setInt("GameMusic", 0);
  w.frames(1);
  EXPECT_FALSE(src->isPlaying());
  const float at = src->time();
  w.frames(30);
  // The value goes from 0 to 2 without passing 1, so the music has to stay paused; the same 2
  // written while it plays must leave it playing.
  w.prefs().setInt("GameMusic", 2);
  w.frames(30);
  EXPECT_FALSE(src->isPlaying()) << "a stored 2 leaves the music as it was";
  w.prefs().setInt("GameMusic", 1);
  w.frames(1);
  EXPECT_TRUE(src->isPlaying());
  // One frame of playback may already have been added since the resume, which the tolerance of
  // 0.02 seconds allows for.
  EXPECT_NEAR(src->time(), at, 0.02f) << "resumed from the same point";
  w.prefs().setInt("GameMusic", 2);
  w.frames(30);
  EXPECT_TRUE(src->isPlaying());
}

// The real start-up and menu scenes: the menu music starts on the splash screen, carries on into
// the menu, and the settings panel's switches turn it and the sound effects off.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"

using testing_support::World;

TEST(SoundMusicScenes, MusicFromTheSplashIntoTheMenuAndTheSettingsSwitches) {
  World w;
  std::string error;
  ASSERT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
  w.eng.scenes().loadScene("1_Splash");
  w.frames(1);
  // An empty store: the first-run step turns sound and music on.
  w.seconds(6);
  ASSERT_EQ(w.eng.scenes().currentName(), "2_Menu");
  auto* music = w.get<engine::AudioSource>("MenuMusic");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 1) << "faded in on the splash screen";
  EXPECT_EQ(w.eng.audio().playCount("MenuMusic"), 1);

  auto press = [&](const char* path) {
    auto* b = w.get<engine::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    EXPECT_TRUE(b->press()) << path;
    w.frames(1);
  };
  press("Canvas/Home/SettingsButton");
  EXPECT_EQ(w.get<engine::Image>("Canvas/Settings/SoundButton")->sprite, "SoundOn");
  EXPECT_EQ(w.get<engine::Image>("Canvas/Settings/MusicButton")->sprite, "MusicOn");
  press("Canvas/Settings/MusicButton");
  EXPECT_EQ(w.prefs().getInt("GameMusic", 1), 0);
  EXPECT_EQ(w.get<engine::Image>("Canvas/Settings/MusicButton")->sprite, "MusicOff");
  EXPECT_FALSE(music->isPlaying()) << "paused within a frame";
  press("Canvas/Settings/SoundButton");
  EXPECT_EQ(w.prefs().getInt("GameSound", 1), 0);
  EXPECT_EQ(w.get<engine::Image>("Canvas/Settings/SoundButton")->sprite, "SoundOff");
}

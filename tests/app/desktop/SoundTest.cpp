// Sounds made from clip names, and the game going silent (with one log line) without a device.
#include "app/desktop/Sound.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using outpost::desktop::kSampleRate;
using outpost::desktop::synthesizeClip;

TEST(Sound, ClipNamesGiveSoundsOfTheirKindAndTheMusicLoops) {
  const struct {
    const char* clip;
    bool loops;
    float maxSeconds;
  } cases[] = {
      {"M4Shot", false, 0.6f}, {"ButtonClick", false, 0.1f}, {"PlayerHit", false, 0.3f},
      {"Reload", false, 0.5f}, {"MenuMusic", true, 8.1f},   {"SomethingElse", false, 0.4f},
  };
  for (auto& c : cases) {
    bool loops = false;
    const std::vector<float> s = synthesizeClip(c.clip, loops);
    EXPECT_EQ(loops, c.loops) << c.clip;
    EXPECT_FALSE(s.empty()) << c.clip;
    EXPECT_LE(static_cast<float>(s.size()) / kSampleRate, c.maxSeconds) << c.clip;
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v >= -1 && v <= 1; })) << c.clip;
    EXPECT_GT(*std::max_element(s.begin(), s.end()), 0.05f) << c.clip << " is audible";
    bool again = false;
    EXPECT_EQ(synthesizeClip(c.clip, again), s) << "the same name, the same sound";
  }
}

TEST(Sound, WithoutAnAudioDeviceTheGamePlaysSilentWithOneLogLine) {
  testing_support::LogCapture log;
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    outpost::desktop::Sound silent;
    EXPECT_TRUE(silent.silent());
  }
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("audio: no sound device") != std::string::npos; }),
            1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  outpost::desktop::Sound sound;
  EXPECT_FALSE(sound.silent());
  // Sounds of a running game go to the device without a word in the log.
  testing_support::World w;
  w.load(R"(
objects:
  - name: Music
    components: [{type: AudioSource, clip: MenuMusic, loop: true, playOnAwake: true}]
)");
  log.clear();
  w.frames(3);
  sound.update(w.eng);
  EXPECT_TRUE(log.lines.empty());
}

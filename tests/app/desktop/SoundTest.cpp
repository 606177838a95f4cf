// Sounds made from clip names, and the game going silent (with one log line) without a device.
#include "app/desktop/Sound.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include <glm/vec3.hpp>
#include <cstdlib>

using outpost::desktop::kSampleRate;
using outpost::desktop::synthesizeClip;

TEST(Sound, ClipNamesGiveSoundsOfTheirKindAndTheMusicLoops) {
  const struct {
    const char* clip;
    bool loops;
    // Upper bound on the samples returned, so for looping music it limits one pass of the loop.
    float maxSeconds;
  } cases[] = {
      {"M4Shot", false, 0.6f}, {"ButtonClick", false, 0.1f}, {"PlayerHit", false, 0.3f},
      {"Reload", false, 1.2f}, {"MenuMusic", true, 8.1f},   {"SomethingElse", false, 0.4f},
      {"MissionMusic", true, 8.1f}, {"dry_fire", false, 0.1f}, {"footstep_2_metal", false, 0.25f},
      {"bullet_impact_flesh", false, 0.3f}, {"sniper_shot", false, 1.5f}, {"soldier_rifle_shot", false, 0.6f},
  };
  for (auto& c : cases) {
    // synthesizeClip reports looping through this reference; starting from false means a true can
    // only have come from the call.
    bool loops = false;
    const std::vector<float> s = synthesizeClip(c.clip, loops);
    EXPECT_EQ(loops, c.loops) << c.clip;
    EXPECT_FALSE(s.empty()) << c.clip;
    EXPECT_LE(static_cast<float>(s.size()) / kSampleRate, c.maxSeconds) << c.clip;
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v >= -1 && v <= 1; })) << c.clip;
    EXPECT_GT(*std::max_element(s.begin(), s.end()), 0.05f) << c.clip << " is audible";
    bool again = false;
    // The vectors are compared sample by sample with no tolerance, so synthesis must not depend on
    // a clock, a changing random seed or state left by an earlier call.
    EXPECT_EQ(synthesizeClip(c.clip, again), s) << "the same name, the same sound";
  }
}

TEST(Sound, WithoutAnAudioDeviceTheGamePlaysSilentWithOneLogLine) {
  // The capture has to exist before the first Sound is built, or the line about the missing device
  // would be lost.
  testing_support::LogCapture log;
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner scope destroys this Sound before the driver variable changes, so the two instances
    // never overlap.
    outpost::desktop::Sound silent;
    EXPECT_TRUE(silent.silent());
  }
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("audio: no sound device") != std::string::npos; }),
            1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // SDL's dummy driver opens without sound hardware, so this half also runs on a machine with no
  // sound card.
  outpost::desktop::Sound sound;
  EXPECT_FALSE(sound.silent());
  // Sounds of a running game go to the device without a word in the log.
  testing_support::World w;
  w.load(R"(
objects:
  - name: Music
    components: [{type: AudioSource, clip: MenuMusic, loop: true, playOnAwake: true}]
)");
  // Drops the missing-device line counted above and whatever loading logged, so the final check
  // covers just the frames and the update.
  log.clear();
  w.frames(3);
  sound.update(w.eng);
  EXPECT_TRUE(log.lines.empty());
}

namespace {
// The sound's energy (sum of squares) and its length in seconds.
float energy(const std::vector<float>& s) {
  // A sum, not a mean, so both loudness and length raise it: four samples of 0.5 give 1, eight
  // give 2.
  float e = 0;
  for (float v : s) e += v * v;
  return e;
}
float seconds(const std::vector<float>& s) { return static_cast<float>(s.size()) / kSampleRate; }
std::vector<float> clip(const char* name) {
  bool loops = false;
  return synthesizeClip(name, loops);
}
}  // namespace

TEST(Sound, EachGunHasItsOwnReportAndAnEmptyGunOnlyClicks) {
  const char* guns[] = {"m1911_shot", "shotgun_shot", "mp5_shot", "ak47_shot", "m4_shot", "sniper_shot",
                        "soldier_rifle_shot"};
  // Comparing pointers is enough to skip a gun against itself, because both loops walk the same
  // array. The seven names give 42 comparisons, each pair in both orders.
  for (const char* a : guns)
    for (const char* b : guns)
      if (a != b) {
        EXPECT_NE(clip(a), clip(b)) << a << " and " << b;
      }
  EXPECT_GT(seconds(clip("shotgun_shot")), seconds(clip("mp5_shot")) * 2) << "the shotgun booms, the SMG snaps";
  EXPECT_GT(seconds(clip("sniper_shot")), seconds(clip("m4_shot"))) << "the sniper's echo";
  EXPECT_LT(energy(clip("dry_fire")), energy(clip("m1911_shot")) / 5) << "a click, not a shot";
  EXPECT_GT(seconds(clip("shotgun_reload")), seconds(clip("pistol_reload"))) << "shells one by one";
}

TEST(Sound, StepsAndImpactsSoundOfWhatIsUnderfootOrStruck) {
  // The two lists are separate here, and equal literals need not share an address, so the names
  // are compared as text.
  for (const char* a : {"footstep_1_dirt", "footstep_1_concrete", "footstep_1_metal", "footstep_1_wood"})
    for (const char* b : {"footstep_1_dirt", "footstep_1_concrete", "footstep_1_metal", "footstep_1_wood"})
      if (std::string(a) != b) {
        EXPECT_NE(clip(a), clip(b)) << a << " and " << b;
      }
  EXPECT_NE(clip("footstep_1_dirt"), clip("footstep_2_dirt")) << "steps of a set differ";
  EXPECT_GT(seconds(clip("bullet_impact_metal")), seconds(clip("bullet_impact_flesh"))) << "metal rings on";
  EXPECT_GT(seconds(clip("PlayerHurt")), seconds(clip("bullet_impact_flesh"))) << "being hit is not hitting a soldier";
}

TEST(Sound, PlacesASoundLeftOrRightAndQuieterFarAway) {
  using outpost::desktop::spatialGain;
  const glm::vec3 at{0, 0, 0}, right{1, 0, 0};
  struct Case {
    glm::vec3 source;
    float left, right;
  };
  // The louder ear's figures fit 10 / (9 + d) for a distance d of a metre or more: 11 m gives
  // 10/20 = 0.5, 31 m gives 10/40 = 0.25 and 4.24 m gives 10/13.24 = 0.755. On the listener, where
  // there is no direction to pan by, both ears stay at 1.
  const Case cases[] = {
      {{0, 0, 1}, 1, 1},                       // ahead, a metre away: full in both ears
      {{0, 0, 0}, 1, 1},                       // on the listener
      {{1, 0, 0}, 0, 1},                       // hard right
      {{-1, 0, 0}, 1, 0},                      // hard left
      {{0, 0, -11}, 0.5f, 0.5f},               // behind, 11 m: half as loud
      {{31, 0, 0}, 0, 0.25f},                  // far right
      {{3, 0, 3}, 0.244f, 0.755f},             // ahead and to the right, 4.2 m: mostly right
  };
  for (const Case& c : cases) {
    const auto g = spatialGain(at, right, c.source);
    EXPECT_NEAR(g.left, c.left, 0.01f) << c.source.x << "," << c.source.z;
    EXPECT_NEAR(g.right, c.right, 0.01f) << c.source.x << "," << c.source.z;
  }
}

TEST(Sound, MissionAmbienceIsASteadyLoopOfItsOwnKind) {
  const struct {
    const char* clip;
    bool hum;  // a hum repeats with the mains' 50 Hz; wind never repeats
  } cases[] = {{"ValleyWind", false}, {"OutpostWind", false}, {"CanyonWind", false}, {"FortressWind", false},
               {"ServerHum", true}};
  for (auto& c : cases) {
    bool loops = false;
    const std::vector<float> s = synthesizeClip(c.clip, loops);
    EXPECT_TRUE(loops) << c.clip;
    // An assertion that stops the test, because the mean below divides by the number of windows.
    // Four seconds hold 40 windows of a tenth; leaving out the first and the last measures 38.
    ASSERT_GE(s.size(), static_cast<size_t>(4 * kSampleRate)) << c.clip;
    // Steady: no tenth of a second falls quiet, as a repeated beep would between its notes.
    const size_t win = static_cast<size_t>(kSampleRate / 10);
    std::vector<double> rms;
    for (size_t i = win; i + 2 * win <= s.size(); i += win) {  // the seams' fades aside
      double e = 0;
      for (size_t k = i; k < i + win; ++k) e += static_cast<double>(s[k]) * s[k];
      rms.push_back(std::sqrt(e / static_cast<double>(win)));
    }
    // The 0.0 makes accumulate add in double; an integer 0 would cut each partial sum to a whole
    // number.
    const double mean = std::accumulate(rms.begin(), rms.end(), 0.0) / static_cast<double>(rms.size());
    EXPECT_GT(mean, 0.02) << c.clip << " is audible";
    // The limit is relative, so soft and loud clips are judged alike: with a mean of 0.1 every
    // window must exceed 0.03, which a silent gap cannot.
    EXPECT_GT(*std::min_element(rms.begin(), rms.end()), 0.3 * mean) << c.clip << " is not steady";
    // Its kind: the correlation with itself one mains period (1/50 s) later.
    const size_t lag = static_cast<size_t>(kSampleRate / 50);
    // A 50 Hz hum and its harmonics line up again after this lag, so xy comes close to xx and the
    // ratio nears 1. In noise the products have mixed signs and largely cancel, leaving a ratio
    // near 0. Both sums run over the same k, so the clip's loudness drops out.
    double xy = 0, xx = 0;
    for (size_t k = 0; k + lag < s.size(); ++k) {
      xy += static_cast<double>(s[k]) * s[k + lag];
      xx += static_cast<double>(s[k]) * s[k];
    }
    if (c.hum) EXPECT_GT(xy / xx, 0.6) << c.clip;
    else EXPECT_LT(xy / xx, 0.3) << c.clip;
  }
}

// The window on SDL's offscreen driver: frames of the splash and of a small mission scene as a
// person would see them, checked pixel by pixel.
#include "Screenshot.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/UiPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

using desktop_test::fixtures;
using desktop_test::Rgb;
using desktop_test::screenshot;
using desktop_test::Shot;

namespace {

bool green(const Rgb& c) { return c.g > 120 && c.r < 110 && c.b < 110; }
bool dark(const Rgb& c) { return c.luma() < 25; }
bool radarGreen(const Rgb& c) { return c.g * 10 > c.r * 18 && c.g > c.b; }  // the ground is green too, but yellower

}  // namespace

TEST(Window, SplashShowsItsBackgroundAndTheLoadingProgress) {
  // The loader starts loading the menu after 3 s; at 200 frames of 1/60 s its percentage shows.
  const Shot s = screenshot("--scene 1_Splash", 200);
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 720);
  const Rgb mid = s.at(640, 300);
  EXPECT_GT(mid.r, mid.b) << "a warm background, not the empty black screen";
  EXPECT_GT(mid.luma(), 15);
  // The progress number, white, above the bar near the bottom centre.
  EXPECT_GT(s.count(540, 570, 740, 660, [](const Rgb& c) { return c.luma() > 200; }), 30);
  // The title and the typed line above it, and nothing bright over the title.
  EXPECT_GT(s.count(440, 250, 840, 340, [](const Rgb& c) { return c.luma() > 200; }), 500);
  EXPECT_GT(s.count(440, 395, 840, 440, [](const Rgb& c) { return c.luma() > 200; }), 100);
  EXPECT_EQ(s.count(0, 0, 1280, 240, [](const Rgb& c) { return c.luma() > 200; }), 0);
}

TEST(Window, MissionFrameShowsTheHealthBarFillTheRadarInItsCornerAndTheWorld) {
  const Shot s = screenshot("--assets " + fixtures() + " --scene Outpost", 10);
  ASSERT_TRUE(s.ok());
  // The health bar: 600 x 60 reference pixels at the top right, 60 in from the corner; at
  // 1280 x 720 that is x 840..1240, y 40..80. Half full: green on the left half, the black
  // back on the right.
  const int left = s.count(845, 50, 1035, 70, green), right = s.count(1045, 50, 1235, 70, green);
  EXPECT_GT(left, 190 * 20 * 95 / 100);
  EXPECT_EQ(right, 0);
  EXPECT_GT(s.count(1045, 50, 1235, 70, dark), 190 * 20 * 95 / 100);

  // The radar: a square of a fifth of the width, 1 % of the width in from the top-left corner.
  const int side = 256, in = 13;
  EXPECT_GT(s.count(in, in, in + side - 1, in + side - 1, radarGreen), (side - 1) * (side - 1) * 7 / 10);
  EXPECT_EQ(s.count(in + side + 4, in, in + side + 60, in + side - 1, radarGreen), 0) << "it ends at its side";
  EXPECT_EQ(s.count(1280 - side, 720 - side, 1280, 720, radarGreen), 0) << "nothing in the opposite corner";
  // The soldier's blip: red near the radar's centre (it stands 7 m ahead of the player).
  EXPECT_GT(s.count(in + 118, in + 105, in + 138, in + 130, [](const Rgb& c) { return c.r > 180 && c.g < 80; }), 40);

  // The world: the soldier shooting (a figure in olive camouflage before the grey wall) in the
  // middle, ground below, sky above.
  EXPECT_GT(s.count(600, 290, 680, 370, [](const Rgb& c) { return c.g > c.b + 25 && c.luma() < 200; }), 300);
  const Rgb ground = s.at(200, 550), sky = s.at(640, 120);
  EXPECT_GT(ground.g, ground.b);
  EXPECT_GT(sky.b, sky.r);

  // The head-shot text, a text in the world: over the soldier's head, not drawn as a figure.
  EXPECT_GT(s.count(560, 220, 720, 275, [](const Rgb& c) { return c.r > 200 && c.g < 100 && c.b < 100; }), 100);

  // Level colliders (a crate), a blood decal on the ground, the goal marker's glow.
  EXPECT_GT(s.count(820, 345, 880, 400, [](const Rgb& c) { return c.r > c.g + 10 && c.g > c.b && c.luma() < 150; }), 2000)
      << "the crate";
  EXPECT_GT(s.count(725, 450, 800, 466, [](const Rgb& c) { return c.r > 80 && c.g < 40 && c.b < 40; }), 500) << "blood";
  EXPECT_GT(s.count(390, 200, 500, 350, [](const Rgb& c) { return c.r > 160 && c.g > 130 && c.b < c.r - 40; }), 5000)
      << "the goal marker";

  // The label with its Chinese price text, yellow at the bottom centre, with a dark rim round its
  // letters so that it reads on any ground or sky (the ground beside it has no such dark).
  EXPECT_GT(s.count(540, 630, 740, 700, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b < 80; }), 200);
  EXPECT_GT(s.count(540, 630, 740, 700, [](const Rgb& c) { return c.luma() < 40; }), 200) << "the rim";
  EXPECT_LT(s.count(300, 630, 500, 700, [](const Rgb& c) { return c.luma() < 40; }), 20);
}

TEST(Window, AFadeDarkensTheWholeFrameAsItRuns) {
  // The game's fader takes a black cover from clear to full in a second, from the first frame.
  const Shot clear = screenshot("--assets " + fixtures() + " --scene Outpost", 10);
  ASSERT_TRUE(clear.ok());
  for (int frame : {10, 40, 70}) {
    const Shot faded = screenshot("--assets " + fixtures() + " --scene OutpostFading", frame);
    ASSERT_TRUE(faded.ok());
    // Black at opacity a leaves 1 - a of the light, everywhere but over the radar (the GUI pass
    // draws over the canvases).
    const double expected = std::max(0.0, 1 - frame / 60.0);
    for (auto [x0, y0, x1, y1] : {std::array{300, 0, 1280, 360}, std::array{0, 360, 1280, 720}, std::array{300, 200, 980, 500}}) {
      const double ratio = faded.luma(x0, y0, x1, y1) / clear.luma(x0, y0, x1, y1);
      EXPECT_NEAR(ratio, expected, 0.05) << "frame " << frame << " at " << x0 << "," << y0;
    }
  }
}

TEST(Window, MenuShowsItsButtonsWithTheirCaptionsAndTheStoreItsWeaponText) {
  const Shot menu = screenshot("--scene 2_Menu", 30);
  // Pressing the store's button, then the next weapon: the second weapon and its price show.
  const auto script = std::filesystem::temp_directory_path() / ("outpost-store-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "5 press Canvas/Home/WeaponStoreButton\n20 press Canvas/WeaponStore/NextButton\n";
  const Shot store = screenshot("--scene 2_Menu --input " + script.string(), 40);
  std::filesystem::remove(script);
  ASSERT_TRUE(menu.ok() && store.ok());
  auto white = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto colourful = [](const Rgb& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60; };
  // Home: the Play button (420 x 150 reference pixels, 40 above the centre) is a coloured plate
  // with its caption.
  EXPECT_GT(menu.count(505, 290, 775, 385, colourful), 270 * 95 * 6 / 10);
  EXPECT_GT(menu.count(560, 300, 720, 370, white), 150);
  // The store: "M1911" over its price line in the weapon text's rectangle (620 x 120 at 330
  // right of the centre and 220 above it, beside the large picture of the weapon).
  EXPECT_GT(store.count(653, 173, 1067, 213, white), 150) << "the name";
  EXPECT_GT(store.count(653, 213, 1067, 253, white), 300) << "the price line, 价格 included";
}

TEST(Window, TheChineseFontIsFoundByFontconfigAndItsAbsenceIsOneMessage) {
  const std::string warning = "no installed font has the game's Chinese characters";
  const Shot usual = screenshot("--scene 2_Menu", 2);
  ASSERT_TRUE(usual.ok());
  EXPECT_EQ(usual.log.find(warning), std::string::npos) << "the machine's CJK font is found\n" << usual.log;
  // A fontconfig that knows no fonts at all: one line says so, and the menu still opens.
  const auto dir = std::filesystem::temp_directory_path() / ("outpost-fonts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir.string()
                                    << "</cachedir></fontconfig>\n";
  const Shot none = screenshot("--scene 2_Menu", 2, "FONTCONFIG_FILE=" + (dir / "fonts.conf").string());
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(none.ok()) << none.log;
  const size_t at = none.log.find(warning);
  EXPECT_NE(at, std::string::npos) << none.log;
  EXPECT_EQ(none.log.find(warning, at + 1), std::string::npos) << "one message";
}

TEST(Window, AShownAdIsAPlaceholderThatClosesItself) {
  // The ad screen's first GUI button shows an AdMob interstitial. "sticky" ads never close on
  // their own network's side: the placeholder closes them after 4 s.
  const auto script = std::filesystem::temp_directory_path() / ("outpost-ad-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "30 click 640 120\n";
  const std::string args = "--scene adScene --ads sticky --input " + script.string();
  const Shot up = screenshot(args, 60), gone = screenshot(args, 30 + 4 * 60 + 10);
  std::filesystem::remove(script);
  ASSERT_TRUE(up.ok() && gone.ok());
  auto white = [](const Rgb& c) { return c.luma() > 200; };
  // Up: a dark screen over everything with the network's name in large letters.
  EXPECT_LT(up.luma(0, 0, 1280, 200), 40);
  const int name = up.count(400, 240, 880, 330, white);
  EXPECT_GT(name, 1000) << "AdMob ad";
  // Closed: the ad screen's buttons are back (one small label there), the large name gone.
  EXPECT_LT(gone.count(400, 240, 880, 330, white), name / 3);
  EXPECT_GT(gone.luma(0, 70, 1280, 130), up.luma(0, 70, 1280, 130) + 10) << "the first button shows again";
}

TEST(Window, APlaceholderAdCountsDownToWhenItsNetworkClosesIt) {
  // The networks' presets close a shown ad after 60 frames, 1 s at 60 frames a second; "sticky"
  // ads (closesAtFrame 0) stay for the placeholder's own 4 s.
  struct Case {
    std::uint64_t closesAt, frame;
    double frameTime, shownFor, left;
  };
  for (Case c : {Case{160, 100, 1.0 / 60, 0, 1}, Case{160, 130, 1.0 / 60, 0.5, 0.5}, Case{160, 100, 1.0 / 30, 0, 2},
                 Case{160, 100, 0, 0, 1}, Case{160, 170, 1.0 / 60, 1.2, 0}, Case{400, 100, 1.0 / 60, 1, 3},
                 Case{0, 100, 1.0 / 60, 0, 4}, Case{0, 100, 1.0 / 60, 2.5, 1.5}})
    EXPECT_NEAR(outpost::desktop::adSecondsLeft(c.closesAt, c.frame, c.frameTime, c.shownFor), c.left, 1e-9)
        << c.closesAt << " " << c.frame << " " << c.frameTime << " " << c.shownFor;
}

TEST(Window, ACameraWithItsOwnFogHidesFarThingsInItAndLeavesNearOnesClear) {
  const Shot clear = screenshot("--assets " + fixtures() + " --scene Outpost", 10);
  const Shot foggy = screenshot("--assets " + fixtures() + " --scene OutpostFog", 10);
  ASSERT_TRUE(clear.ok() && foggy.ok());
  auto distance = [](const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  // A tower 90 m away, above the wall on the right: in the fog it all but takes the sky's colour.
  const Rgb sky = clear.at(640, 30);
  EXPECT_GT(distance(clear.at(940, 150), sky), 60);
  EXPECT_LT(distance(foggy.at(940, 150), sky), distance(clear.at(940, 150), sky) / 2);
  // The soldier 7 m away hardly changes.
  EXPECT_LT(distance(foggy.at(640, 330), clear.at(640, 330)), 12);
}

TEST(Window, WithoutADisplayTheGameSaysSoAndStopsInsteadOfPlayingUnseen) {
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent " +
                          std::string(OUTPOST_BINARY) + " --frames 1 --settings /nonexistent/settings.db 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = ::pclose(p);
  EXPECT_NE(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("outpost: cannot open a window"), std::string::npos) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << "it names the way to play without one";
}

TEST(Window, FramesAreCappedToTheDisplayUnlessTheRunHasAFixedFrameTime) {
  struct Case {
    double fixed;
    int player, refresh, cap;
  };
  for (Case c : {Case{0, 0, 60, 60}, Case{0, 0, 144, 144}, Case{0, 0, 0, 60}, Case{0, 30, 60, 30},
                 Case{1.0 / 60, 0, 60, 0}, Case{1.0 / 60, 30, 60, 0}})
    EXPECT_EQ(outpost::desktop::frameCap(c.fixed, c.player, c.refresh), c.cap)
        << c.fixed << " " << c.player << " " << c.refresh;
}

// Pictures made from their names: what a person reads on a picture the game has no artwork for.
#include "app/desktop/Pictures.h"

#include "app/desktop/Models.h"

#include <gtest/gtest.h>

using outpost::desktop::Caption;
using outpost::desktop::captionFor;

TEST(Pictures, NamesBecomeCaptionsWithoutTheWordsForKindsOfPicture) {
  using P = Caption::Place;
  const struct {
    const char* name;
    P place;
    const char* text;
  } cases[] = {
      {"PlayButton", P::Centre, "Play"},
      {"WeaponStoreButton", P::Centre, "Weapon Store"},
      // A gun's picture is the gun: its name is written beside it wherever it shows.
      {"WeaponKnife", P::None, ""},
      {"WeaponM1911", P::None, ""},
      {"WeaponAK47", P::None, ""},
      {"WeaponCrate", P::Centre, "Crate"},  // no gun: a plate with its name
      {"Mission1Button", P::Centre, "Mission 1"},
      {"SoundOn", P::Centre, "Sound On"},
      {"HUDButton", P::Centre, "HUD"},
      {"MenuButton", P::Centre, "Menu"},
      {"InfoButton", P::Centre, "Info"},
      {"FlashlightButton", P::Centre, "Flashlight"},
      {"FreeCashVideoButton", P::Centre, "Free Cash Video"},
      {"SettingsFrame", P::Top, "Settings"},
      {"QuitDialog", P::Top, "Quit"},
      {"PanelFrame", P::None, ""},
      {"GameTitle", P::Centre, "OUTPOST"},
      {"InfoPanel", P::Page, ""},
      {"LoadingBar", P::None, ""},
      {"RadarBackground", P::None, ""},
      {"Black", P::None, ""},
      {"CashFrame", P::None, ""},  // a plate the amount is written on
      {"CashCoin", P::None, ""},
      {"", P::None, ""},
  };
  for (auto& c : cases) {
    const Caption got = captionFor(c.name);
    EXPECT_EQ(got.place, c.place) << c.name;
    EXPECT_EQ(got.text, c.text) << c.name;
  }
}

TEST(Pictures, TheSameNameAlwaysGivesTheSamePixelsAndFadesAreSolidBlack) {
  EXPECT_EQ(outpost::desktop::paintPicture("RadarBackground", 16), outpost::desktop::paintPicture("RadarBackground", 16));
  const auto black = outpost::desktop::paintPicture("FadeTexture", 8);
  for (size_t i = 0; i < black.size(); i += 4) {
    EXPECT_EQ(black[i] + black[i + 1] + black[i + 2], 0);
    EXPECT_EQ(black[i + 3], 255);
  }
}

// The mission buttons are one row of one kind: painted alike, so none stands out as if chosen.
TEST(Pictures, TheFiveMissionButtonsArePaintedAlike) {
  const auto first = outpost::desktop::paintPicture("Mission1Button", 32);
  for (const char* name : {"Mission2Button", "Mission3Button", "Mission4Button", "Mission5Button"})
    EXPECT_TRUE(outpost::desktop::paintPicture(name, 32) == first) << name;
}

// The sound and music switches show on and off alike: on is green, off grey, whichever switch.
TEST(Pictures, TheSoundAndMusicSwitchesShowOnAndOffByColour) {
  constexpr int kSize = 32;
  const auto on = outpost::desktop::paintPicture("SoundOn", kSize), off = outpost::desktop::paintPicture("SoundOff", kSize);
  EXPECT_TRUE(outpost::desktop::paintPicture("MusicOn", kSize) == on);
  EXPECT_TRUE(outpost::desktop::paintPicture("MusicOff", kSize) == off);
  // The rim, a few pixels in from the left in the middle row.
  const auto rgb = [&](const std::vector<std::uint8_t>& px) {
    const size_t i = (static_cast<size_t>(kSize / 2) * kSize + 1) * 4;
    return glm::ivec3(px[i], px[i + 1], px[i + 2]);
  };
  EXPECT_GT(rgb(on).g, rgb(on).r + 80) << "on is green";
  EXPECT_LT(std::abs(rgb(off).g - rgb(off).r), 10) << "off is grey";
  EXPECT_GT(rgb(on).g, rgb(off).g) << "on is the brighter";
}

// The knife's picture (the store's, the HUD's) has a knife's make: a grip, a guard standing out
// above and below it, and a blade a little longer than the grip, deeper than it, that narrows
// to a point.
TEST(Pictures, TheKnifeIsAGripAGuardAndABladeThatNarrowsToAPoint) {
  constexpr int kSize = 256;
  const auto px = outpost::desktop::paintPicture("WeaponKnife", kSize);
  // How tall the knife is in each column (its pixels that are not clear).
  std::vector<int> tall(kSize, 0);
  int first = kSize, last = -1;
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) tall[x] += px[(static_cast<size_t>(y) * kSize + x) * 4 + 3] > 128 ? 1 : 0;
    if (tall[x] > 0) first = std::min(first, x), last = std::max(last, x);
  }
  ASSERT_GT(last - first, kSize / 2);
  const auto at = [&](float along) { return tall[first + static_cast<int>(along * static_cast<float>(last - first))]; };
  int guard = 0, guardAt = first;
  for (int x = first; x <= last; ++x)
    if (tall[x] > guard) guard = tall[x], guardAt = x;
  const float guardAlong = static_cast<float>(guardAt - first) / static_cast<float>(last - first);
  EXPECT_GT(guardAlong, 0.3f) << "a grip behind the guard";
  EXPECT_LT(guardAlong, 0.45f) << "a blade a little longer than the grip before it";
  EXPECT_GT(guard, at(0.2f) * 2) << "the guard stands out of the grip";
  EXPECT_GT(at(0.6f), at(0.2f)) << "the blade is deeper than the grip";
  EXPECT_LT(at(0.95f), at(0.6f) / 2) << "and narrows to a point";
}

// The M1911 has a pistol's proportions: as high as about five eighths of its length, its grip
// raked back from under the slide (its base further back than its top), not a slab.
TEST(Pictures, TheM1911sGripRakesBackUnderASlideLongerThanTheGunIsHigh) {
  constexpr int kSize = 256;
  const auto px = outpost::desktop::paintPicture("WeaponM1911", kSize);
  const auto solid = [&](int x, int y) { return px[(static_cast<size_t>(y) * kSize + x) * 4 + 3] > 128; };
  int left = kSize, right = -1, top = kSize, bottom = -1;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (solid(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GT(right - left, kSize / 2);
  const float high = static_cast<float>(bottom - top) / static_cast<float>(right - left);
  EXPECT_GT(high, 0.5f);
  EXPECT_LT(high, 0.68f) << "a grip hanging far below the slide";
  // Mean column of the solid pixels in a band of rows (fractions of the height from the top).
  const auto meanX = [&](float from, float to) {
    double sum = 0;
    int n = 0;
    for (int y = top + static_cast<int>(from * static_cast<float>(bottom - top)); y <= top + static_cast<int>(to * static_cast<float>(bottom - top)); ++y)
      for (int x = left; x <= right; ++x)
        if (solid(x, y)) sum += x, ++n;
    return n ? sum / n : 0.0;
  };
  EXPECT_LT(meanX(0.88f, 1.0f), meanX(0.45f, 0.55f) - 0.03 * (right - left)) << "the grip's base lies behind its top (the muzzle is to the right)";
}

// A gun's picture is drawn at its own proportions in any rectangle: the HUD's wide one, the
// store's square ones, a tall one. Before, it was stretched to the rectangle (a long-barrelled
// M1911 in the HUD).
TEST(Pictures, AGunsPictureKeepsItsProportionsInAnyRectangle) {
  using outpost::desktop::placePicture;
  std::vector<outpost::desktop::Part> parts;
  for (const char* gun : {"Knife", "M1911", "Sniper"}) {
    parts.clear();
    ASSERT_TRUE(outpost::desktop::gunParts(gun, parts)) << gun;
    const glm::vec2 side = outpost::desktop::gunSideSize(parts);
    const glm::vec2 content = outpost::desktop::pictureContent(std::string("Weapon") + gun);
    ASSERT_LT(content.x, 1) << gun;
    for (const glm::vec2 rect : {glm::vec2(220, 100), glm::vec2(70, 70), glm::vec2(30, 200)}) {
      const auto at = placePicture(content, {10, 20}, glm::vec2(10, 20) + rect);
      const glm::vec2 drawn = at.b - at.a;
      EXPECT_NEAR(drawn.x / drawn.y, side.x / side.y, 0.01f * side.x / side.y) << gun << " in " << rect.x << "x" << rect.y;
      EXPECT_TRUE(drawn.x <= rect.x + 0.01f && drawn.y <= rect.y + 0.01f) << gun << " within " << rect.x << "x" << rect.y;
      EXPECT_TRUE(std::abs(drawn.x - rect.x) < 0.01f || std::abs(drawn.y - rect.y) < 0.01f) << gun << " as large as fits";
      EXPECT_NEAR((at.a.x + at.b.x) / 2, 10 + rect.x / 2, 0.01f) << gun << " in the middle";
      // The texture's part is the gun's: as wide over as high as it is drawn.
      EXPECT_NEAR((at.uv1.x - at.uv0.x) / (at.uv1.y - at.uv0.y), drawn.x / drawn.y, 0.01f * drawn.x / drawn.y) << gun;
    }
  }
  // Other pictures fill their rectangle.
  EXPECT_EQ(outpost::desktop::pictureContent("PlayButton"), glm::vec2(1, 1));
  const auto whole = placePicture({1, 1}, {0, 0}, {220, 100});
  EXPECT_EQ(whole.b, glm::vec2(220, 100));
}

// A button, panel or banner drawn wide keeps its corners and rim as they are on a square: only
// its edges and middle stretch. Before, a wide title banner had rims five times thicker at its
// sides than at its top.
TEST(Pictures, AWideButtonKeepsItsCornersAndRimAsOnASquare) {
  using outpost::desktop::pictureBorder;
  for (const char* rounded : {"PlayButton", "GameTitle", "SettingsFrame", "CashFrame", "SoundOn"})
    EXPECT_GT(pictureBorder(rounded), 0) << rounded;
  for (const char* whole : {"WeaponM4", "RadarBackground", "Black", "HealthBar", "DamageVignette"})
    EXPECT_EQ(pictureBorder(whole), 0) << whole;
  const float border = pictureBorder("PlayButton");
  for (const glm::vec2 size : {glm::vec2(400, 100), glm::vec2(100, 100), glm::vec2(60, 240)}) {
    const glm::vec2 a(10, 20), b = a + size;
    const auto pieces = outpost::desktop::slicePicture(border, a, b);
    const float corner = std::min(size.x, size.y) * border;
    for (const size_t k : {0u, 2u, 6u, 8u}) {
      const glm::vec2 piece = pieces[k].b - pieces[k].a;
      EXPECT_FLOAT_EQ(piece.x, corner) << k << " of " << size.x << "x" << size.y;
      EXPECT_FLOAT_EQ(piece.y, corner) << k << " of " << size.x << "x" << size.y;
      EXPECT_FLOAT_EQ(pieces[k].uv1.x - pieces[k].uv0.x, border) << "a corner shows the picture's corner";
    }
    // The pieces tile the rectangle and the picture exactly.
    EXPECT_EQ(pieces[0].a, a);
    EXPECT_EQ(pieces[8].b, b);
    EXPECT_EQ(pieces[4].a, pieces[0].b);
    EXPECT_EQ(pieces[4].uv0, glm::vec2(border));
    EXPECT_EQ(pieces[8].uv1, glm::vec2(1));
  }
}

// The aim mark is light strokes inside a dark rim: before, thin white strokes alone vanished on
// a white wall, just where a player aims at a soldier.
TEST(Pictures, TheCrosshairsStrokesHaveADarkRimToReadOnALightWall) {
  constexpr int kSize = 64;
  const auto px = outpost::desktop::paintPicture("Crosshair", kSize);
  const auto at = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
    return glm::ivec4(px[i], px[i + 1], px[i + 2], px[i + 3]);
  };
  const int x = kSize * 4 / 5, y = kSize / 2;  // on the right stroke
  EXPECT_GT(at(x, y).r, 240);
  EXPECT_GT(at(x, y).a, 240);
  for (const int side : {-3, 3}) {
    EXPECT_LT(at(x, y + side).r, 40) << side << ": the rim is dark";
    EXPECT_GT(at(x, y + side).a, 150) << side << ": and solid enough to show";
  }
  EXPECT_EQ(at(kSize / 2, kSize / 2).a, 0) << "the centre stays free";
  EXPECT_EQ(at(kSize / 4, kSize / 4).a, 0) << "nothing between the strokes";
}

// The chosen mission's light lies round the button's rim and leaves its middle clear: before,
// a white glow over the middle washed out the caption "Mission 1".
TEST(Pictures, TheChosenMissionsHaloLeavesItsCaptionClear) {
  constexpr int kSize = 64;
  const auto px = outpost::desktop::paintPicture("MissionHalo", kSize);
  const auto alpha = [&](float fx, float fy) {
    const auto x = static_cast<size_t>(fx * kSize), y = static_cast<size_t>(fy * kSize);
    return px[(y * kSize + x) * 4 + 3];
  };
  EXPECT_EQ(alpha(0.5f, 0.5f), 0) << "the caption's place";
  EXPECT_EQ(alpha(0.3f, 0.5f), 0);
  EXPECT_GT(alpha(0.5f, 0.13f), 200) << "bright at the button's top rim";
  EXPECT_GT(alpha(0.87f, 0.5f), 200) << "and at its side";
  EXPECT_LT(alpha(0.5f, 0.01f), 40) << "fading out beyond it";
  // Sliced like the button, so the light hugs its rim however wide the button.
  EXPECT_EQ(outpost::desktop::pictureBorder("MissionHalo"), outpost::desktop::pictureBorder("Mission1Button"));
}

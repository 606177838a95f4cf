// Pictures made from their names: what a person reads on a picture the game has no artwork for.
#include "app/desktop/Pictures.h"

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

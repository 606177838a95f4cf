// The player's options: each stored under its own key with the game's present behaviour as the
// never-written default, changed a step at a time on the options screen and applied at once to
// the player's look, camera and sound.
#include "support/World.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/ui/Ui.h"
#include "game/core/PlayerOptions.h"
#include "game/menu/OptionsScreen.h"
#include "game/player/InputControl.h"
#include "kits/fps/CameraControl.h"

using testing_support::World;
namespace options = game::options;

TEST(PlayerOptions, NeverChosenMeansTheGameAsItIsAndChoicesAreStoredUnderTheirOwnKeys) {
  World w;
  for (const game::PlayerOption* o : options::all()) {
    EXPECT_EQ(o->value(), o->standard) << o->label;
    EXPECT_EQ(o->key.name.substr(0, 7), "Option_") << o->label;
  }
  EXPECT_EQ(options::FieldOfView.value(), 60);
  EXPECT_EQ(options::DeadZone.value(), 25);
  EXPECT_FLOAT_EQ(game::optionVolume(false), 1);
  struct Case {
    const game::PlayerOption& option;
    int set, stored, value;
    const char* text;
  };
  const Case cases[] = {
      {options::MusicVolume, 0, 1, 0, "0%"},          // silence differs from never chosen
      {options::MasterVolume, 47, 51, 50, "50%"},     // snapped to the step
      {options::LookX, 1000, 300, 300, "300%"},       // clamped
      {options::Invert, 1, 1, 1, "On"},
      {options::FrameCap, 2, 60, 2, "60"},            // stored as frames per second
      {options::Quality, 0, 1, 0, "Low"},
      {options::FieldOfView, 90, 90, 90, "90 degrees"},
  };
  for (const Case& c : cases) {
    c.option.set(c.set);
    EXPECT_EQ(w.prefs().getInt(std::string(c.option.key.name), 0), c.stored) << c.option.label;
    EXPECT_EQ(c.option.value(), c.value) << c.option.label;
    EXPECT_EQ(c.option.text(), c.text);
  }
  EXPECT_EQ(game::frameCapFramesPerSecond(), 60);
  EXPECT_FLOAT_EQ(game::optionVolume(true), 0);
  EXPECT_FLOAT_EQ(game::optionVolume(false), 0.5f);
  w.prefs().setInt("Option_FrameCap", 75);  // not one of the caps: none
  EXPECT_EQ(game::frameCapFramesPerSecond(), 0);
  options::MusicVolume.reset();
  EXPECT_EQ(options::MusicVolume.value(), 100);
}

TEST(PlayerOptions, TheOptionsScreenChangesTheLiveLookAndViewAtOnce) {
  World w;
  ASSERT_TRUE(w.startScene("5_Mission2"));
  w.seconds(7);
  auto* input = w.get<game::InputControl>("FPSController/Player");
  auto* view = w.get<kits::fps::CameraControl>("FPSController/Player/Camera");
  ASSERT_TRUE(input && view);
  EXPECT_FLOAT_EQ(input->optionLookX, 1);
  EXPECT_FLOAT_EQ(input->optionLookY, 1);
  EXPECT_FLOAT_EQ(input->deadzone, 0.25f);

  // From the pause screen.
  w.eng.input().tapKey("Escape");
  w.frames(2);
  engine::SceneObject* pause = w.find("HUD/Pause");
  ASSERT_NE(pause, nullptr);
  w.get<engine::Button>("HUD/Pause/OptionsButton")->press();
  w.frames(1);
  auto* screen = w.get<game::OptionsScreen>("HUD/Pause/Options");
  ASSERT_TRUE(screen && screen->isOpen());
  EXPECT_EQ(w.find("HUD/Pause/ResumeButton"), nullptr) << "the pause controls step aside";
  bool titled = false;
  for (auto& d : w.eng.gui().draws()) titled |= d.text == "OPTIONS";
  EXPECT_TRUE(titled);

  screen->step(options::LookX, +1);
  screen->step(options::Invert, +1);
  for (int i = 0; i < 6; ++i) screen->step(options::FieldOfView, +1);
  screen->step(options::DeadZone, -1);
  EXPECT_FLOAT_EQ(input->optionLookX, 1.1f);
  EXPECT_FLOAT_EQ(input->optionLookY, -1) << "inverted";
  EXPECT_FLOAT_EQ(input->deadzone, 0.2f);
  EXPECT_FLOAT_EQ(view->baseFieldOfView(), 90);
  screen->step(options::Invert, +1);  // a choice by name goes round
  EXPECT_EQ(options::Invert.value(), 0);
  screen->close();
  EXPECT_NE(w.find("HUD/Pause/ResumeButton"), nullptr);
  // Resumed with the options open: the pause screen is whole the next time.
  w.get<engine::Button>("HUD/Pause/OptionsButton")->press();
  w.eng.input().tapKey("Escape");
  w.frames(2);
  EXPECT_FALSE(screen->isOpen());
  w.eng.input().tapKey("Escape");
  w.frames(2);
  EXPECT_NE(w.find("HUD/Pause/ResumeButton"), nullptr);
  EXPECT_NE(w.find("HUD/Pause/Frame"), nullptr);
  w.eng.input().tapKey("Escape");
  w.frames(2);

  // The next mission starts with them, from the store.
  ASSERT_TRUE(w.startScene("6_Mission3"));
  w.seconds(7);
  EXPECT_FLOAT_EQ(w.get<game::InputControl>("FPSController/Player")->optionLookX, 1.1f);
  auto* cam = w.get<engine::Camera>("FPSController/Player/Camera");
  EXPECT_NEAR(cam->fieldOfView, 90, 0.5f);
}

// A scene camera's own field of view holds until the player chooses one; a reset gives it back.
TEST(PlayerOptions, TheScenesFieldOfViewHoldsUntilThePlayerChoosesOne) {
  for (const bool chosen : {false, true}) {
    World w;
    if (chosen) options::FieldOfView.set(90);
    ASSERT_TRUE(w.load(R"(
objects:
  - name: P
    components: [{type: FPSPlayer}, {type: InputControl}]
    children: [{name: Eye, components: [{type: Camera, fieldOfView: 75}, {type: CameraControl}]}]
)"));
    w.frames(1);
    auto* view = w.get<kits::fps::CameraControl>("P/Eye");
    auto* cam = w.get<engine::Camera>("P/Eye");
    const float want = chosen ? 90.0f : 75.0f;
    EXPECT_FLOAT_EQ(view->baseFieldOfView(), want) << (chosen ? "chosen" : "never chosen");
    w.frames(30);
    EXPECT_FLOAT_EQ(cam->fieldOfView, want) << (chosen ? "chosen" : "never chosen");
    options::FieldOfView.reset();  // back to never chosen, while playing
    game::applyPlayerOptions(w.eng);
    EXPECT_FLOAT_EQ(view->baseFieldOfView(), 75);
  }
}

TEST(PlayerOptions, TheMainMenuOpensTheOptionsScreenToo) {
  World w;
  ASSERT_TRUE(w.startScene("2_Menu"));
  w.seconds(3);
  auto* button = w.get<engine::Button>("Canvas/Home/OptionsButton");
  ASSERT_NE(button, nullptr);
  button->press();
  w.frames(1);
  auto* screen = w.get<game::OptionsScreen>("Canvas/Settings/Options");
  ASSERT_TRUE(screen && screen->isOpen());
  EXPECT_EQ(w.find("Canvas/Home"), nullptr);
  EXPECT_EQ(w.find("Canvas/Settings/SoundButton"), nullptr) << "the settings' own controls step aside";
  screen->showPage(2);
  w.frames(1);
  bool said = false;
  for (auto& d : w.eng.gui().draws()) said |= d.text.find("desktop window") != std::string::npos;
  EXPECT_TRUE(said) << "headless runs have no keys to bind";
  screen->close();
  EXPECT_NE(w.find("Canvas/Settings/SoundButton"), nullptr);

  // The back key leaves the options with the settings panel; the panel is whole when it comes back.
  w.get<engine::Button>("Canvas/Settings/OptionsButton")->press();
  EXPECT_TRUE(screen->isOpen());
  w.eng.input().tapKey("Escape");
  w.frames(2);
  EXPECT_FALSE(screen->isOpen());
  EXPECT_NE(w.find("Canvas/Home"), nullptr);
  EXPECT_EQ(w.find("Canvas/Quit"), nullptr) << "not the quit dialog";
  w.get<engine::Button>("Canvas/Home/SettingsButton")->press();
  w.frames(1);
  EXPECT_NE(w.find("Canvas/Settings/SoundButton"), nullptr);
  EXPECT_NE(w.find("Canvas/Settings/Frame"), nullptr);
}

// Back leads where the player came from: from the main menu's Options back to the main menu (it
// went to the settings panel the screen lies over, a screen the player never chose), from the
// settings panel's Options back to the panel.
TEST(PlayerOptions, BackLeadsWhereTheOptionsWereOpenedFrom) {
  World w;
  ASSERT_TRUE(w.startScene("2_Menu"));
  w.frames(2);
  auto* screen = w.get<game::OptionsScreen>("Canvas/Settings/Options");
  ASSERT_EQ(screen, nullptr) << "on the settings panel, switched off with it";
  w.get<engine::Button>("Canvas/Home/OptionsButton")->press();
  w.frames(1);
  screen = w.get<game::OptionsScreen>("Canvas/Settings/Options");
  ASSERT_TRUE(screen && screen->isOpen());
  screen->back();
  w.frames(1);
  EXPECT_FALSE(screen->isOpen());
  EXPECT_NE(w.find("Canvas/Home/PlayButton"), nullptr) << "the main menu";
  EXPECT_EQ(w.find("Canvas/Settings/SoundButton"), nullptr);

  w.get<engine::Button>("Canvas/Home/SettingsButton")->press();
  w.frames(1);
  w.get<engine::Button>("Canvas/Settings/OptionsButton")->press();
  w.frames(1);
  ASSERT_TRUE(screen->isOpen());
  screen->back();
  w.frames(1);
  EXPECT_NE(w.find("Canvas/Settings/SoundButton"), nullptr) << "the settings panel";
  EXPECT_EQ(w.find("Canvas/Home"), nullptr);
}

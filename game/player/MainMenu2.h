// The controller kit's own in-game menu, drawn in the GUI pass: a framed panel with a title and
// two columns of buttons (resume, restart, three game types; give all weapons, invulnerability,
// hunger and thirst, free-aim zooming, exit). The kit switches the component on to open it; it
// switches itself off on resume or restart. When first active it also switches on the group of
// non-player characters of the stored "Game Type".
#pragma once

#include "engine/audio/Audio.h"
#include "engine/render/Gui.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Handle.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/WeaponManager.h"
#include "kits/fps/WeaponPivot.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class MainMenu2 : public engine::Component {
 public:
  engine::Ref<kits::fps::FPSPlayer> FPSPlayerComponent;   // found through the main camera when first active
  bool scaleWithScreenSize = false;                       // buttons and fonts from the screen size
  std::vector<engine::Ref<engine::SceneObject>> NpcGroups;  // one per game type: empty or at least three
  std::string font;                                       // font of the GUI skin
  engine::Color GuiTint{1, 1, 1, 1};                      // GUI colour of the whole menu
  engine::Color btnTextColor{1, 1, 1, 1};                 // main and game-type buttons
  engine::Color btnActiveTextColor{1, 1, 1, 1};           // a toggle that is on
  float fontSizeScaled = 0.025f;                          // button font, fraction of screen width
  float titleFontSizeScaled = 0;                          // title font, fraction of screen width
  int fontSize = 14, titleFontSize = 14;                  // fixed font sizes
  float menuPosV = 0.3f, menuPosH = 0.5f;                 // fractions of screen height and width
  float buttonHeight = 30, buttonWidth = 200;             // fixed button size, pixels
  float buttonHeightScaled = 0.075f, buttonWidthScaled = 0.31f;  // fractions of screen height and width
  float buttonSpacing = 10;                               // gap between buttons and frame margin, pixels
  engine::Ref<engine::AudioSource> aSource;               // made when first active; plays the button sounds
  std::string buttonClickFx;   float buttonFxVol = 1;     // normal click
  std::string invulClickFx;    float invulFxVol = 1;      // invulnerability switched on
  std::string giveAllClickFx;  float giveAllFxVol = 1;    // give all weapons
  std::string beepClickFx;     float beepFxVol = 1;       // switching off, or a refused button

  static void describe(engine::ClassBuilder<MainMenu2>& c);
  void start() override;
  void update() override;
  void onGUI() override;

 private:
  void PlayButtonFx(const std::string& clip, float vol);
  void buildStyles();
  void layOut();
  void pressGameType(int type);
  void pressInvulnerable();
  void pressHungerAndThirst();
  void pressFreeAim();
  [[nodiscard]] kits::fps::WeaponPivot* pivot();
  [[nodiscard]] kits::fps::WeaponManager* weaponManager();
  [[nodiscard]] engine::GuiRect cell(int column, int row) const;

  bool initSyles = false;
  float buttonHeightAmt = 0, buttonWidthAmt = 0;  // button size in use
  float buttonV = 0, buttonH = 0;                 // top-left corner of the first button
  [[maybe_unused]] bool menuDisplayed = false, resumePress = false, dzState = false, dzButtonState = false,
       invulButtonState = false, giveAllButtonState = false;
  engine::GuiStyle toggleButtonStyle1, toggleButtonStyle2, toggleButtonStyle3;  // invulnerable, hunger, free aim
  engine::GuiStyle mainButtonSyle, mapButtonStyle, titleStyle;
  bool npcGoupsNull = false;        // no usable NpcGroups: the game-type buttons only beep
  bool hungerThirstActive = false;  // the hunger and thirst toggle
  engine::Ref<kits::fps::WeaponPivot> pivot_;
  engine::Ref<kits::fps::WeaponManager> weapons_;
};

}  // namespace game

/*
 * Turns button presses into changes on the player, the weapon manager, the weapon pivot and the
 * stored game type. start looks these objects up, makes the sound source, picks the character
 * group and then disables the component, which leaves it idle until it is enabled from outside.
 * onGUI builds the styles on its first pass, recomputes the layout on each one, and draws and
 * tests each button in a single call. Resuming takes two steps: onGUI only raises resumePress, and
 * update then restores the time scale, clears the player's pause flags and closes the menu.
 */
#include "game/player/MainMenu2.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/CameraControl.h"
#include "game/core/StoredKeys.h"

#include <cmath>

namespace game {
namespace {
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Halves go to the even neighbour, as the platform rounds font sizes.
int roundFont(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void MainMenu2::describe(engine::ClassBuilder<MainMenu2>& c) {
  c.field("FPSPlayerComponent", &MainMenu2::FPSPlayerComponent)
      .field("scaleWithScreenSize", &MainMenu2::scaleWithScreenSize)
      .field("NpcGroups", &MainMenu2::NpcGroups)
      .field("font", &MainMenu2::font)
      .field("GuiTint", &MainMenu2::GuiTint)
      .field("btnTextColor", &MainMenu2::btnTextColor)
      .field("btnActiveTextColor", &MainMenu2::btnActiveTextColor)
      .field("fontSizeScaled", &MainMenu2::fontSizeScaled)
      .field("titleFontSizeScaled", &MainMenu2::titleFontSizeScaled)
      .field("fontSize", &MainMenu2::fontSize)
      .field("titleFontSize", &MainMenu2::titleFontSize)
      .field("menuPosV", &MainMenu2::menuPosV)
      .field("menuPosH", &MainMenu2::menuPosH)
      .field("buttonHeight", &MainMenu2::buttonHeight)
      .field("buttonWidth", &MainMenu2::buttonWidth)
      .field("buttonHeightScaled", &MainMenu2::buttonHeightScaled)
      .field("buttonWidthScaled", &MainMenu2::buttonWidthScaled)
      .field("buttonSpacing", &MainMenu2::buttonSpacing)
      .field("aSource", &MainMenu2::aSource)  // a scene's value is replaced by the source made at start
      .field("buttonClickFx", &MainMenu2::buttonClickFx)
      .field("buttonFxVol", &MainMenu2::buttonFxVol)
      .field("invulClickFx", &MainMenu2::invulClickFx)
      .field("invulFxVol", &MainMenu2::invulFxVol)
      .field("giveAllClickFx", &MainMenu2::giveAllClickFx)
      .field("giveAllFxVol", &MainMenu2::giveAllFxVol)
      .field("beepClickFx", &MainMenu2::beepClickFx)
      .field("beepFxVol", &MainMenu2::beepFxVol);
}

void MainMenu2::start() {
  // 1. The player, through the main camera's camera control.
  if (engine::Camera* cam = engine::Camera::main(engine()))
    if (auto* control = cam->getComponent<kits::fps::CameraControl>(); control && control->playerObj)
      FPSPlayerComponent = control->playerObj->getComponent<kits::fps::FPSPlayer>();
  if (!FPSPlayerComponent)
    engine::log::error("MainMenu2: no player found through the main camera's CameraControl; the menu acts on nothing");
  // Either search may find nothing yet; pivot() and weaponManager() repeat it when the object is
  // needed.
  pivot_ = engine().findObjectOfType<kits::fps::WeaponPivot>();
  weapons_ = engine().findObjectOfType<kits::fps::WeaponManager>();

  // 2. Its own two-dimensional source for the button sounds.
  auto& src = object().addComponent<engine::AudioSource>();
  src.spatial = false;
  src.playOnAwake = false;
  src.setVolume(1);
  aSource = &src;

  // 3. and 4.
  hungerThirstActive = FPSPlayerComponent && FPSPlayerComponent->usePlayerThirst;
  // The buttons store types 0 to 2 as indices into this list, hence the minimum of three groups.
  // With fewer, or one of the first three unset, the groups stay as the scene has them.
  if (NpcGroups.size() >= 3 && NpcGroups[0] && NpcGroups[1] && NpcGroups[2]) {
    for (auto& g : NpcGroups)
      if (g) g->setActive(false);
    // All groups are off by now, so a stored value outside the list, or one whose entry is unset,
    // leaves none active and only logs a warning.
    const int type = keys::GameType.read();
    if (type >= 0 && type < static_cast<int>(NpcGroups.size()) && NpcGroups[static_cast<size_t>(type)])
      NpcGroups[static_cast<size_t>(type)]->setActive(true);
    else
      engine::log::warning("MainMenu2: stored \"Game Type\" " + std::to_string(type) + " has no NPC group");
  } else {
    npcGoupsNull = true;
  }
  // 5. Hidden until the kit opens the menu.
  setEnabled(false);
}

void MainMenu2::update() {
  if (!resumePress) return;
  resumePress = false;
  if (FPSPlayerComponent) {
    // menuTime is the time scale to go back to; without this line the game would keep running at
    // the menu's scale.
    engine().time.timeScale = FPSPlayerComponent->menuTime;
    FPSPlayerComponent->paused = false;
    FPSPlayerComponent->menuDisplayed = false;
  }
  setEnabled(false);
}

// All button sounds share one source, so volume and clip are set anew before each play and the
// latest press decides what the source holds.
void MainMenu2::PlayButtonFx(const std::string& clip, float vol) {
  if (!aSource) return;
  aSource->setVolume(vol);
  aSource->clip = clip;
  aSource->play();
}

kits::fps::WeaponPivot* MainMenu2::pivot() {
  if (!pivot_) pivot_ = engine().findObjectOfType<kits::fps::WeaponPivot>();
  return pivot_.get();
}

kits::fps::WeaponManager* MainMenu2::weaponManager() {
  if (!weapons_) weapons_ = engine().findObjectOfType<kits::fps::WeaponManager>();
  return weapons_.get();
}

// Runs once, from the first onGUI. The styles are copies of the skin's, so recolouring them leaves
// other buttons alone. The toggle colours show the state at this moment; later only the press
// methods change them, so a setting switched elsewhere does not recolour its button.
void MainMenu2::buildStyles() {
  auto& skin = engine().gui().skin;
  toggleButtonStyle1 = toggleButtonStyle2 = toggleButtonStyle3 = mainButtonSyle = mapButtonStyle = skin.button;
  titleStyle = skin.box;
  if (npcGoupsNull) {
    mapButtonStyle.setTextColor(kGrey);
  } else {
    mapButtonStyle.normalText = mapButtonStyle.activeText = btnTextColor;
    mapButtonStyle.hoverText = kWhite;
  }
  // Unlike the styles, this changes the shared skin itself and not a copy.
  skin.font = font;
  const bool invulnerable = FPSPlayerComponent && FPSPlayerComponent->invulnerable;
  const bool freeAim = pivot() && pivot()->deadzoneZoomingOn();
  toggleButtonStyle1.setTextColor(invulnerable ? btnActiveTextColor : kGrey);
  toggleButtonStyle2.setTextColor(hungerThirstActive ? btnActiveTextColor : kGrey);
  toggleButtonStyle3.setTextColor(freeAim ? btnActiveTextColor : kGrey);
  initSyles = true;
}

// Called on each GUI pass, so a change of screen size is followed. Scaled with the default
// fractions, a 1920 by 1080 screen gives buttons 595.2 wide and 81 high with font size 48.
void MainMenu2::layOut() {
  const auto W = static_cast<float>(engine().screenWidth), H = static_cast<float>(engine().screenHeight);
  int buttonFont, titleFont;
  if (scaleWithScreenSize) {
    buttonHeightAmt = H * buttonHeightScaled;
    buttonWidthAmt = W * buttonWidthScaled;
    buttonFont = roundFont(W * fontSizeScaled);
    titleFont = roundFont(W * titleFontSizeScaled);
  } else {
    buttonHeightAmt = buttonHeight;
    buttonWidthAmt = buttonWidth;
    buttonFont = fontSize;
    titleFont = titleFontSize;
  }
  mainButtonSyle.fontSize = mapButtonStyle.fontSize = buttonFont;
  toggleButtonStyle1.fontSize = toggleButtonStyle2.fontSize = toggleButtonStyle3.fontSize = buttonFont;
  titleStyle.fontSize = titleFont;
  titleStyle.normalText = kWhite;
  // Centres the gap between the two columns on menuPosH. With fixed defaults on a 1920 wide screen
  // this is 960 - 200 - 5 = 755, so the columns span 755 to 955 and 965 to 1165.
  buttonH = W * menuPosH - buttonWidthAmt - buttonSpacing * 0.5f;
  buttonV = H * menuPosV;
}

// Columns and rows count from 0. With fixed defaults at 1920 by 1080 the first button is at (755,
// 324), and cell(1, 2) is at (965, 404).
engine::GuiRect MainMenu2::cell(int column, int row) const {
  const float h = buttonHeightAmt, w = buttonWidthAmt, s = buttonSpacing;
  return {buttonH + static_cast<float>(column) * (w + s), buttonV + static_cast<float>(row) * (h + s), w, h};
}

void MainMenu2::onGUI() {
  auto& gui = engine().gui();
  gui.color = GuiTint;
  if (!initSyles) buildStyles();
  mainButtonSyle.normalText = mainButtonSyle.activeText = btnTextColor;
  mainButtonSyle.hoverText = kWhite;
  layOut();

  const float h = buttonHeightAmt, w = buttonWidthAmt, s = buttonSpacing;
  // Holds a title row above five button rows. With fixed defaults at 1080 high it runs from 284 to
  // 524; the last button ends at 514, which leaves one spacing below it. A sixth button row would
  // need a taller frame.
  gui.box({buttonH - s, buttonV - h - s, 3 * s + 2 * w, 6 * (s + h)});
  gui.box({buttonH - s, buttonV - h - s, 3 * s + 2 * w, h}, "Frontline Kit - Main Menu", &titleStyle);

  if (gui.button(cell(0, 0), "Resume Game", &mainButtonSyle)) {
    // The menu stays enabled for the rest of this pass, so the remaining buttons are still drawn.
    resumePress = true;
    PlayButtonFx(buttonClickFx, buttonFxVol);
  }
  if (gui.button(cell(0, 1), "Restart Map", &mainButtonSyle)) {
    if (FPSPlayerComponent) FPSPlayerComponent->restartMap();
    PlayButtonFx(buttonClickFx, buttonFxVol);
    setEnabled(false);
    // The menu has just closed, so the buttons below must not be handled in this pass.
    return;
  }
  static const char* const kGameTypes[] = {"Story Mode", "Faction War", "Wave Survival"};
  for (int type = 0; type < 3; ++type) {
    if (gui.button(cell(0, 2 + type), kGameTypes[type], &mapButtonStyle)) {
      pressGameType(type);
      // A press that restarted the map has disabled the menu; a refused one only beeped, and
      // drawing goes on.
      if (!enabled()) return;
    }
  }
  if (gui.button(cell(1, 0), "Give All Weapons", &mainButtonSyle)) {
    if (auto* m = weaponManager()) m->giveAllWeapons();
    PlayButtonFx(giveAllClickFx, giveAllFxVol);
  }
  if (gui.button(cell(1, 1), "Invulnerable", &toggleButtonStyle1)) pressInvulnerable();
  if (gui.button(cell(1, 2), "Hunger and Thirst", &toggleButtonStyle2)) pressHungerAndThirst();
  if (gui.button(cell(1, 3), "Free Aim Zooming", &toggleButtonStyle3)) pressFreeAim();
  if (gui.button(cell(1, 4), "Exit Game", &mainButtonSyle)) {
    keys::GameType.write(0);  // the next start uses the first group
    PlayButtonFx(buttonClickFx, buttonFxVol);
    engine().quit();
  }
}

void MainMenu2::pressGameType(int type) {
  if (npcGoupsNull) {
    PlayButtonFx(beepClickFx, beepFxVol);
    return;
  }
  // Stored before the restart because start reads this value to choose the character group.
  keys::GameType.write(type);
  if (FPSPlayerComponent) FPSPlayerComponent->restartMap();
  PlayButtonFx(buttonClickFx, buttonFxVol);
  setEnabled(false);
}

// Without a player the press does nothing at all, neither sound nor colour, so the button never
// shows a state that no player has.
void MainMenu2::pressInvulnerable() {
  if (!FPSPlayerComponent) return;
  if (FPSPlayerComponent->invulnerable) {
    PlayButtonFx(beepClickFx, beepFxVol);
    FPSPlayerComponent->invulnerable = false;
    toggleButtonStyle1.setTextColor(kGrey);
  } else {
    FPSPlayerComponent->invulnerable = true;
    PlayButtonFx(invulClickFx, invulFxVol);
    toggleButtonStyle1.setTextColor(btnActiveTextColor);
  }
}

// Hunger and thirst are switched together and follow the menu's own hungerThirstActive, which
// start takes from the thirst setting alone.
void MainMenu2::pressHungerAndThirst() {
  if (!FPSPlayerComponent) return;
  kits::fps::FPSPlayer& p = *FPSPlayerComponent;
  if (hungerThirstActive) {
    hungerThirstActive = false;
    p.usePlayerHunger = p.usePlayerThirst = false;
    PlayButtonFx(beepClickFx, beepFxVol);
    toggleButtonStyle2.setTextColor(kGrey);
  } else {
    PlayButtonFx(buttonClickFx, buttonFxVol);
    p.usePlayerHunger = p.usePlayerThirst = true;
    p.updateHunger(-p.maxHunger);  // start fed and watered
    p.updateThirst(-p.maxThirst);
    hungerThirstActive = true;
    toggleButtonStyle2.setTextColor(btnActiveTextColor);
  }
}

void MainMenu2::pressFreeAim() {
  kits::fps::WeaponPivot* p = pivot();
  if (p) p->toggleDeadzoneZooming();
  // The pivot holds the state, so it is asked again after the toggle. With no pivot in the scene
  // the press ends in the beep and a grey button.
  if (p && p->deadzoneZoomingOn()) {
    PlayButtonFx(buttonClickFx, buttonFxVol);
    toggleButtonStyle3.setTextColor(btnActiveTextColor);
  } else {
    PlayButtonFx(beepClickFx, beepFxVol);
    toggleButtonStyle3.setTextColor(kGrey);
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::MainMenu2)

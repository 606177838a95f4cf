/*
 * Runs the menu as a small state machine: the panel buttons go through showPanel(), which records
 * the state and switches the panel groups to match, and update() maps Escape to the quit dialog
 * from home or back to home from the other panels. start() either opens the weapon store at once,
 * when a stored request asks for it, or stays in Loading until atHome() is invoked.
 * showHomeObjects() is also the way out of the store and may enter a mission instead. Leaving for
 * mission selection is a separate, delayed path guarded by loadOnce.
 */
#include "game/menu/MenuManager_2.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/core/StoredKeys.h"
#include "game/menu/WeaponCatalogue.h"

#include <stdexcept>

namespace game {

namespace {

using State = MenuManager_2::MenuState;

// Which panel group each state shows, in the order the groups are switched.
struct PanelRow {
  State state;
  // A pointer to member, so one constant table serves whichever menu instance showPanel() is
  // called on.
  engine::Ref<engine::SceneObject> MenuManager_2::*group;
};
// Loading has no row, so showPanel(State::Loading) would hide every group. A new state with a
// panel needs a row here, or its group is never switched.
constexpr PanelRow kPanels[] = {
    {State::Home, &MenuManager_2::homeObjects},
    {State::MoreOpen, &MenuManager_2::moreObjects},
    {State::SettingsOpen, &MenuManager_2::settingsObjects},
    {State::InfoOpen, &MenuManager_2::infoObjects},
    {State::WeaponStoreOpen, &MenuManager_2::weaponStoreObjects},
    {State::Exiting, &MenuManager_2::quitObjects},
};

}  // namespace

void MenuManager_2::describe(engine::ClassBuilder<MenuManager_2>& c) {
  // The numbers given for currentMenuState must stay equal to the MenuState values, which count up
  // from Loading = 0.
  c.field("fadeOutImage", &MenuManager_2::fadeOutImage)
      .field("currentMenuState", &MenuManager_2::currentMenuState,
             {{"Loading", 0}, {"Home", 1}, {"MoreOpen", 2}, {"SettingsOpen", 3}, {"InfoOpen", 4},
              {"WeaponStoreOpen", 5}, {"Exiting", 6}})
      .field("homeObjects", &MenuManager_2::homeObjects)
      .field("moreObjects", &MenuManager_2::moreObjects)
      .field("settingsObjects", &MenuManager_2::settingsObjects)
      .field("infoObjects", &MenuManager_2::infoObjects)
      .field("weaponStoreObjects", &MenuManager_2::weaponStoreObjects)
      .field("quitObjects", &MenuManager_2::quitObjects)
      .field("buttonClickAudio", &MenuManager_2::buttonClickAudio)
      .field("pButtonClickAudio", &MenuManager_2::pButtonClickAudio)
      .field("autoLoadMission3", &MenuManager_2::autoLoadMission3);
  // The strings passed to invoke(), "atHome" and "loadMS", are names registered here, so a rename
  // has to be made in both places.
  c.method("atHome", &MenuManager_2::atHome)
      .method("showHomeObjects", &MenuManager_2::showHomeObjects)
      .method("onMoreButtonClick", &MenuManager_2::onMoreButtonClick)
      .method("onSettingButtonClick", &MenuManager_2::onSettingButtonClick)
      .method("onInfoButtonClick", &MenuManager_2::onInfoButtonClick)
      .method("onWeaponStoreButtonClick", &MenuManager_2::onWeaponStoreButtonClick)
      .method("onQuitButtonClick", &MenuManager_2::onQuitButtonClick)
      .method("quitApplication", &MenuManager_2::quitApplication)
      .method("openMoreLink", &MenuManager_2::openMoreLink)
      .method("onShareButtonClick", &MenuManager_2::onShareButtonClick)
      .method("onLikeButtonClick", &MenuManager_2::onLikeButtonClick)
      .method("openAdGame1Link", &MenuManager_2::openAdGame1Link)
      .method("openAdGame2Link", &MenuManager_2::openAdGame2Link)
      .method("showRewardedVideoForCash", &MenuManager_2::showRewardedVideoForCash)
      .method("playButtonClickSound", &MenuManager_2::playButtonClickSound)
      .method("ButtonSound_play", &MenuManager_2::ButtonSound_play)
      .method("loadMissionSelectionAfter", &MenuManager_2::loadMissionSelectionAfter)
      .method("loadMS", &MenuManager_2::loadMS)
      .method("onCashRewarded", &MenuManager_2::onCashRewarded);
}

// A video outcome left over from a mission must never credit cash here.
void MenuManager_2::awake() { storeVideoStatus(RewardedVideoStatus::Idle); }

void MenuManager_2::start() {
  m_Source = getComponent<engine::AudioSource>();
  if (keys::OpenStore.read() == 1) {
    // Marks this store visit as the detour, so that showHomeObjects() knows to try the mission
    // when the player leaves.
    autoLoadMission3 = true;
    onWeaponStoreButtonClick();
    keys::OpenStore.write(0);  // the request is used once
    return;
  }
  // Until then the state stays Loading and the back key is ignored.
  invoke("atHome", 1);
}

void MenuManager_2::update() {
  if (!engine().input().getKeyDown("Escape")) return;
  switch (currentMenuState) {
    case State::Loading:
      break;
    case State::Home:
      onQuitButtonClick();
      break;
    case State::MoreOpen:
    case State::SettingsOpen:
    case State::InfoOpen:
    case State::WeaponStoreOpen:
    case State::Exiting:
      showHomeObjects();
      break;
  }
}

void MenuManager_2::showPanel(MenuState state) {
  currentMenuState = state;
  // Exactly the row whose state matches is switched on and the others are switched off; groups
  // that aren't set are skipped.
  for (const PanelRow& row : kPanels)
    if (engine::SceneObject* group = (this->*row.group).get()) group->setActive(row.state == state);
}

// Changes only the state and leaves the panel groups as the scene has them; from here on Escape
// opens the quit dialog.
void MenuManager_2::atHome() { currentMenuState = State::Home; }

void MenuManager_2::showHomeObjects() {
  // Both conditions are needed: the player came for the store detour and now owns the weapon at
  // kSniperIndex. Without the weapon the normal home panel appears.
  if (autoLoadMission3 && storedOwnership(kSniperIndex) == 1) {
    engine().scenes().loadSceneAsync("6_Mission3");
    return;
  }
  showPanel(State::Home);
  // Ends the detour once home has been shown, so buying the weapon on a later store visit doesn't
  // jump into the mission.
  autoLoadMission3 = false;
}

void MenuManager_2::onMoreButtonClick() { showPanel(State::MoreOpen); }
void MenuManager_2::onSettingButtonClick() { showPanel(State::SettingsOpen); }
void MenuManager_2::onInfoButtonClick() { showPanel(State::InfoOpen); }
void MenuManager_2::onWeaponStoreButtonClick() { showPanel(State::WeaponStoreOpen); }
void MenuManager_2::onQuitButtonClick() { showPanel(State::Exiting); }

void MenuManager_2::quitApplication() { engine().quit(); }

void MenuManager_2::playClick(const std::string& clip, float volumeScale) {
  // Checked before the source, so a menu object without an audio source throws only while sound is
  // on.
  if (keys::GameSound.read() != 1) return;
  if (!m_Source) throw std::runtime_error("no audio source on the menu object for click sounds");
  m_Source->playOneShot(clip, volumeScale);
}

void MenuManager_2::playButtonClickSound() { playClick(buttonClickAudio, 0.5f); }
void MenuManager_2::ButtonSound_play() { playClick(pButtonClickAudio, 1.0f); }

void MenuManager_2::loadMissionSelectionAfter(float delay) {
  if (loadOnce) return;  // repeated presses of the play control start nothing
  // Set before the delayed call, because further presses can arrive while the fade is still
  // showing.
  loadOnce = true;
  if (fadeOutImage) fadeOutImage->setActive(true);
  invoke("loadMS", delay);
}

void MenuManager_2::loadMS() { engine().scenes().loadSceneAsync("3_MissionSelection"); }

// Called by the cash watcher after it has added the cash, so nothing is credited here. It brings
// the store to the front and clears the finished outcome, so that it isn't taken for a new one.
void MenuManager_2::onCashRewarded() {
  onWeaponStoreButtonClick();
  storeVideoStatus(RewardedVideoStatus::Idle);
}

}  // namespace game

OUTPOST_COMPONENT(game::MenuManager_2)

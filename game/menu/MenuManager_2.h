// The main menu: shows one panel group at a time by menu state, answers the back key (Escape),
// plays click sounds, fades into mission selection, and can open straight on the weapon store
// and from there go into the third mission.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

class MenuManager_2 : public engine::Component {
 public:
  enum class MenuState { Loading = 0, Home, MoreOpen, SettingsOpen, InfoOpen, WeaponStoreOpen, Exiting };

  engine::Ref<engine::SceneObject> fadeOutImage;   // switched on before leaving for mission selection
  MenuState currentMenuState = MenuState::Loading;
  engine::Ref<engine::SceneObject> homeObjects;
  engine::Ref<engine::SceneObject> moreObjects;
  engine::Ref<engine::SceneObject> settingsObjects;
  engine::Ref<engine::SceneObject> infoObjects;
  engine::Ref<engine::SceneObject> weaponStoreObjects;
  engine::Ref<engine::SceneObject> quitObjects;    // the quit confirmation dialog
  std::string buttonClickAudio;                    // ordinary click sound
  std::string pButtonClickAudio;                   // click sound of the prominent buttons
  bool autoLoadMission3 = false;                   // store detour: leaving the store enters mission 3

  static void describe(engine::ClassBuilder<MenuManager_2>& c);
  void awake() override;
  void start() override;
  void update() override;

  void atHome();
  void showHomeObjects();
  void onMoreButtonClick();
  void onSettingButtonClick();
  void onInfoButtonClick();
  void onWeaponStoreButtonClick();
  void onQuitButtonClick();
  void quitApplication();
  // The More panel's links and the cash video control lead nowhere in this game.
  void openMoreLink() {}
  void onShareButtonClick() {}
  void onLikeButtonClick() {}
  void openAdGame1Link() {}
  void openAdGame2Link() {}
  void showRewardedVideoForCash() {}
  void playButtonClickSound();
  void ButtonSound_play();
  void loadMissionSelectionAfter(float delay);
  void loadMS();
  void onCashRewarded();

 private:
  void showPanel(MenuState state);
  void playClick(const std::string& clip, float volumeScale);

  engine::Ref<engine::AudioSource> m_Source;  // the menu object's own source, found when first active
  bool loadOnce = false;                      // the mission-selection load has been started
};

}  // namespace game

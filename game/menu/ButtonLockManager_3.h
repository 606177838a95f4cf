// A mission button in the padlock style: a padlock picture shown while the mission is locked and
// a start control usable only while it is unlocked, and the dialog's note on what unlocks it.
// The first mission is always open.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"
#include "game/menu/ImageAnimation.h"

#include <string>

namespace game {

class ButtonLockManager_3 : public engine::Component {
 public:
  std::string lockPrefrence = "Is_Level1_Locked";  // the mission-unlock key; 1 = playable
  engine::Ref<engine::SceneObject> lockImage;      // the padlock
  engine::Ref<engine::SceneObject> lockedNote;     // the dialog's word on what unlocks it, shown while locked
  engine::Ref<engine::Button> mStartButton;        // starts the mission
  engine::Ref<ImageAnimation_3> mDialogAnimationPlayer;
  std::string unlockedMissionAudio;
  std::string lockedMissionAudio;

  static void describe(engine::ClassBuilder<ButtonLockManager_3>& c);
  void start() override;
  void update() override;

  void checkForLock();
  void openDialogAndFocus();
  void closeDialogAndFocus();
  void playButtonClickAudio();

 private:
  void showLock(bool locked);
};

}  // namespace game

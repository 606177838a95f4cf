// A mission button in the picture-swapping style: normal or locked pictures on the button and its
// focus frame, and a start control usable only while the mission is unlocked.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"
#include "game/menu/ImageAnimation.h"

#include <string>

namespace game {

class ButtonLockManager_2 : public engine::Component {
 public:
  std::string lockPrefrence = "Is_Level1_Locked";  // the mission-unlock key; 1 = playable
  engine::Ref<engine::Image> m_Image;              // the mission button's picture
  std::string normalSprite;
  std::string lockSprite;
  engine::Ref<engine::Image> m_FocusImage;         // the focus frame's picture
  std::string focusImageNormalSprite;
  std::string focusImageLockSprite;
  engine::Ref<engine::Button> mPlayButton;         // starts the mission
  engine::Ref<ImageAnimation> mFocusAnimationPlayer;
  engine::Ref<ImageAnimation> mDialogAnimationPlayer;
  std::string unlockedMissionAudio;
  std::string lockedMissionAudio;

  static void describe(engine::ClassBuilder<ButtonLockManager_2>& c);
  void start() override;

  void checkForLock();
  void openDialogAndFocus();
  void closeDialogAndFocus();
  void playButtonClickAudio();
};

}  // namespace game

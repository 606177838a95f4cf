/*
 * Shows one mission button as open or locked, according to a stored setting whose key is
 * lockPrefrence. checkForLock() applies the state to the pictures and the play button, and
 * playButtonClickAudio() picks the matching sound. The dialog methods only forward to two
 * animation players and do not look at the lock. References are tested one by one, so a button may
 * leave out parts it does not have.
 */
#include "game/menu/ButtonLockManager_2.h"

#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "game/menu/MenuSound.h"

namespace game {

void ButtonLockManager_2::describe(engine::ClassBuilder<ButtonLockManager_2>& c) {
  c.field("lockPrefrence", &ButtonLockManager_2::lockPrefrence)
      .field("m_Image", &ButtonLockManager_2::m_Image)
      .field("normalSprite", &ButtonLockManager_2::normalSprite)
      .field("lockSprite", &ButtonLockManager_2::lockSprite)
      .field("m_FocusImage", &ButtonLockManager_2::m_FocusImage)
      .field("focusImageNormalSprite", &ButtonLockManager_2::focusImageNormalSprite)
      .field("focusImageLockSprite", &ButtonLockManager_2::focusImageLockSprite)
      .field("mPlayButton", &ButtonLockManager_2::mPlayButton)
      .field("mFocusAnimationPlayer", &ButtonLockManager_2::mFocusAnimationPlayer)
      .field("mDialogAnimationPlayer", &ButtonLockManager_2::mDialogAnimationPlayer)
      .field("unlockedMissionAudio", &ButtonLockManager_2::unlockedMissionAudio)
      .field("lockedMissionAudio", &ButtonLockManager_2::lockedMissionAudio);
  // Registered under their names, so that they can be called by name as well as from code.
  c.method("checkForLock", &ButtonLockManager_2::checkForLock)
      .method("openDialogAndFocus", &ButtonLockManager_2::openDialogAndFocus)
      .method("closeDialogAndFocus", &ButtonLockManager_2::closeDialogAndFocus)
      .method("playButtonClickAudio", &ButtonLockManager_2::playButtonClickAudio);
}

// Read once: the selection screen is always entered fresh after a mission.
void ButtonLockManager_2::start() { checkForLock(); }

void ButtonLockManager_2::checkForLock() {
  // A key that was never stored reads as 0, so a mission starts out locked; only the value 1 opens
  // it.
  const bool open = engine::settings().getInt(lockPrefrence, 0) == 1;
  if (m_Image) m_Image->sprite = open ? normalSprite : lockSprite;
  if (m_FocusImage) m_FocusImage->sprite = open ? focusImageNormalSprite : focusImageLockSprite;
  // A locked mission keeps its play button on screen but not pressable.
  if (mPlayButton) mPlayButton->interactable = open;
}

void ButtonLockManager_2::openDialogAndFocus() {
  if (mFocusAnimationPlayer) mFocusAnimationPlayer->playOpenAnimation();
  if (mDialogAnimationPlayer) mDialogAnimationPlayer->playOpenAnimation();
}

void ButtonLockManager_2::closeDialogAndFocus() {
  if (mFocusAnimationPlayer) mFocusAnimationPlayer->playCloseAnimation();
  if (mDialogAnimationPlayer) mDialogAnimationPlayer->playCloseAnimation();
}

void ButtonLockManager_2::playButtonClickAudio() {
  // Read again at each click instead of being remembered from start(), so the sound follows the
  // stored value even if it changed after the pictures were set.
  const bool open = engine::settings().getInt(lockPrefrence, 0) == 1;
  playAtMainCamera(engine(), open ? unlockedMissionAudio : lockedMissionAudio);
}

}  // namespace game

OUTPOST_COMPONENT(game::ButtonLockManager_2)

/*
 * Applies one mission's lock flag to its selection button. start() and checkForLock() read the
 * stored flag and hand the result to showLock(), which sets the padlock, the note and the start
 * control together so that they can't disagree. The dialog methods only pass requests on to the
 * animation player, and the click sound reads the flag again when it is needed.
 */
#include "game/menu/ButtonLockManager_3.h"

#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/menu/MenuSound.h"
#include "game/core/StoredKeys.h"

namespace game {

void ButtonLockManager_3::describe(engine::ClassBuilder<ButtonLockManager_3>& c) {
  c.field("lockPrefrence", &ButtonLockManager_3::lockPrefrence)
      .field("lockImage", &ButtonLockManager_3::lockImage)
      .field("lockedNote", &ButtonLockManager_3::lockedNote)
      .field("mStartButton", &ButtonLockManager_3::mStartButton)
      .field("mDialogAnimationPlayer", &ButtonLockManager_3::mDialogAnimationPlayer)
      .field("unlockedMissionAudio", &ButtonLockManager_3::unlockedMissionAudio)
      .field("lockedMissionAudio", &ButtonLockManager_3::lockedMissionAudio);
  c.method("checkForLock", &ButtonLockManager_3::checkForLock)
      .method("openDialogAndFocus", &ButtonLockManager_3::openDialogAndFocus)
      .method("closeDialogAndFocus", &ButtonLockManager_3::closeDialogAndFocus)
      .method("playButtonClickAudio", &ButtonLockManager_3::playButtonClickAudio);
}

// Read once: the selection screen is always entered fresh after a mission.
void ButtonLockManager_3::start() { checkForLock(); }

// The first mission is playable whatever its stored flag says.
void ButtonLockManager_3::update() {
  // Runs every frame, so for this key it overrides whatever start() or a later checkForLock() call
  // has shown.
  if (lockPrefrence == keys::FirstMissionUnlock.name) showLock(false);
}

// Only a stored 1 unlocks: a key that was never written reads as the default 0 and shows as
// locked.
void ButtonLockManager_3::checkForLock() { showLock(engine::settings().getInt(lockPrefrence, 0) != 1); }

// Each reference is optional, so a button without a note or padlock still gets its start control
// switched.
void ButtonLockManager_3::showLock(bool locked) {
  if (lockImage) lockImage->setActive(locked);
  if (lockedNote) lockedNote->setActive(locked);
  if (mStartButton) mStartButton->interactable = !locked;
}

void ButtonLockManager_3::openDialogAndFocus() {
  if (mDialogAnimationPlayer) mDialogAnimationPlayer->playOpenAnimation();
}

void ButtonLockManager_3::closeDialogAndFocus() {
  if (mDialogAnimationPlayer) mDialogAnimationPlayer->playCloseAnimation();
}

void ButtonLockManager_3::playButtonClickAudio() {
  const bool open = engine::settings().getInt(lockPrefrence, 0) == 1;
  playAtMainCamera(engine(), open ? unlockedMissionAudio : lockedMissionAudio);
}

}  // namespace game

OUTPOST_COMPONENT(game::ButtonLockManager_3)

/*
 * Treats the whole mission list as one radio group: openDialog() walks every entry, opens the
 * match and closes the rest, and closeAllDialogs() reuses that walk with a number that matches
 * nothing.
 */
#include "game/menu/CloseDialogs.h"

#include "engine/scene/SceneObject.h"

namespace game {

void CloseDialogs::describe(engine::ClassBuilder<CloseDialogs>& c) {
  c.field("Missions_Btn", &CloseDialogs::Missions_Btn).field("glowImages", &CloseDialogs::glowImages);
  c.method("openDialog", &CloseDialogs::openDialog).method("closeAllDialogs", &CloseDialogs::closeAllDialogs);
}

void CloseDialogs::openDialog(int number) {
  for (size_t i = 0; i < Missions_Btn.size(); ++i) {
    // Mission 3 matches index 2; number 0 gives -1, which no index equals.
    const bool open = static_cast<int>(i) == number - 1;
    if (ButtonLockManager_3* button = Missions_Btn[i].get()) {
      if (open)
        button->openDialogAndFocus();
      else
        button->closeDialogAndFocus();
    }
    if (i < glowImages.size())
      if (engine::SceneObject* glow = glowImages[i].get()) glow->setActive(open);
  }
}

void CloseDialogs::closeAllDialogs() { openDialog(0); }

}  // namespace game

OUTPOST_COMPONENT(game::CloseDialogs)

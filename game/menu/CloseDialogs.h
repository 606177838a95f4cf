// Keeps at most one mission dialog of the selection screen open, with its button's highlight.
#pragma once

#include "engine/scene/Component.h"
#include "game/menu/ButtonLockManager_3.h"

#include <vector>

namespace game {

class CloseDialogs : public engine::Component {
 public:
  std::vector<engine::Ref<ButtonLockManager_3>> Missions_Btn;  // one per mission, in mission order
  std::vector<engine::Ref<engine::SceneObject>> glowImages;    // each button's highlight, same order

  static void describe(engine::ClassBuilder<CloseDialogs>& c);
  // Opens mission `number`'s dialog (counted from 1) and closes the others; a number outside the
  // list closes them all.
  void openDialog(int number);
  void closeAllDialogs();
};

}  // namespace game

// Pauses and resumes the first mission's two path movers: the player's and the helicopter's.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace kits::waypoints {
class PathMover;
}

namespace game {

class Mission1MoverPause : public engine::Component {
 public:
  engine::Ref<kits::waypoints::PathMover> playerMoverScript;
  engine::Ref<kits::waypoints::PathMover> heliMoverScript;

  static void describe(engine::ClassBuilder<Mission1MoverPause>& c);
  void disable_mover();  // pauses both at once
  void enable_mover();   // resumes both one delayed call later ("enableMove")
  void enableMove();
};

}  // namespace game

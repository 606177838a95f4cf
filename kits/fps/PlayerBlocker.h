// Makes the colliders on its object stop the player's body and nothing else: scenery a player
// should not walk through (a parked jeep, columns, racks, towers) without becoming part of the
// fight. The colliders go on the layer rays skip and are never level geometry, so the
// navigation mesh, soldiers' sight lines and shots do not see them; only the player's capsule
// (PlayerMovement collides with every layer) does.
//
// A player who stands inside the piece when it comes into play (riding in the jeep's back) walks
// out of it freely: the colliders join the world only once the player's body is switched on and
// clear of them.
//
//   - {name: Jeep, template: Jeep, components: [{type: PlayerBlocker}, {type: BoxCollider, size: [1.8, 1.2, 3.9], center: [0, 0.6, 0]}]}
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace kits::fps {

class PlayerMovement;

class PlayerBlocker : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<PlayerBlocker>& c);
  void awake() override;
  void start() override;
  void update() override;

  [[nodiscard]] bool solid() const { return solid_; }

 private:
  // Whether the player's capsule reaches into any of the object's colliders (their bounds).
  [[nodiscard]] bool touches(const PlayerMovement& player) const;

  engine::Ref<PlayerMovement> player_;
  bool solid_ = false;
};

}  // namespace kits::fps

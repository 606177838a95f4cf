#include "kits/fps/PlayerBlocker.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/PlayerMovement.h"

namespace kits::fps {

namespace {
template <class F>
void forEachCollider(const engine::SceneObject& o, F&& f) {
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider && !collider->isDestroyed()) f(*collider);
}
}  // namespace

void PlayerBlocker::describe(engine::ClassBuilder<PlayerBlocker>& /*c*/) {}

void PlayerBlocker::awake() {
  object().layer = engine::kIgnoreRaycastLayer;
  forEachCollider(object(), [this](engine::Collider& c) {
    if (c.isStatic) {  // level geometry would cut the navigation mesh
      engine::log::warning("PlayerBlocker on '" + object().name + "': its colliders are not level geometry (isStatic ignored)");
      c.isStatic = false;
    }
    c.setEnabled(false);  // until the player is clear of it
  });
}

void PlayerBlocker::start() {
  // The player, switched on or not (a mission's opening flyover switches it off for a while).
  for (const auto& o : engine().objects())
    if (auto* p = o->getComponent<PlayerMovement>()) {
      player_ = p;
      break;
    }
}

void PlayerBlocker::update() {
  const PlayerMovement* player = player_.get();
  // Wait for a switched-off player to know where it stands; a scene without one (a menu's
  // backdrop) has no one to stop.
  if (player && (!player->isActiveAndEnabled() || touches(*player))) return;
  forEachCollider(object(), [](engine::Collider& c) { c.setEnabled(true); });
  solid_ = true;
  setEnabled(false);  // nothing more to do each frame
}

bool PlayerBlocker::touches(const PlayerMovement& player) const {
  constexpr float kMargin = 0.05f;  // a little more than the body's contact skin
  const glm::vec3 feet = player.transform().position();
  const float r = player.radius() + kMargin;
  const float h = player.height();
  const glm::vec3 scale = transform().lossyScale();
  const glm::vec3 at = transform().position();
  const glm::quat turn = transform().rotation();
  bool inside = false;
  forEachCollider(object(), [&](engine::Collider& c) {
    engine::Shape shape;
    glm::vec3 offset;
    if (inside || !c.worldShape(scale, shape, offset)) return;
    glm::vec3 half = shape.type == engine::ShapeType::Box ? shape.halfExtents : glm::vec3(shape.radius);
    if (shape.type == engine::ShapeType::Capsule) half[shape.axis] = std::max(shape.radius, shape.height * 0.5f);
    // The feet in the collider's own frame; the body stands upright along that frame's y.
    const glm::vec3 p = glm::inverse(turn) * (feet - (at + turn * offset));
    inside = std::abs(p.x) < half.x + r && std::abs(p.z) < half.z + r && p.y < half.y + kMargin &&
             p.y + h > -half.y - kMargin;
  });
  return inside;
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::PlayerBlocker, "PlayerBlocker")

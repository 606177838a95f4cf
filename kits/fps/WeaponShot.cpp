#include "kits/fps/WeaponShot.h"

#include "engine/audio/Audio.h"
#include "engine/core/Settings.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "kits/fps/Impacts.h"
#include "kits/fps/PlayerInput.h"

#include <optional>

#include <glm/geometric.hpp>

namespace kits::fps {
namespace {
const engine::NameId kActivateMe = engine::intern("activateMe");
const engine::NameId kOnHeadShot = engine::intern("onHeadShot");
const engine::NameId kOnHit = engine::intern("onHit");
constexpr int kMaxVolumesPassed = 16;
constexpr float kPastSurface = 1e-3f;  // a ray that starts inside a volume passes out of it
}  // namespace

ShotHit shoot(engine::Engine& engine, glm::vec3 origin, glm::vec3 direction, float range) {
  ShotHit result;
  const float reach = range > 0 ? range : engine::kMaxRayDistance;
  const float len = glm::length(direction);
  if (!(len > 0)) return result;
  const glm::vec3 dir = direction / len;
  // Trigger volumes do not stop a shot: it goes on from where it entered them to the first
  // solid collider. Sighting volumes it passes are alerted on the way (each answers itself; it
  // may sit under another object), so a shot across a soldier's wide volume still reaches
  // what it is aimed at.
  float travelled = 0;
  std::optional<engine::RaycastHit> hit;
  for (int i = 0; i < kMaxVolumesPassed; ++i) {
    hit = engine::Physics::of(engine).raycast(origin + dir * travelled, dir, reach - travelled);
    if (!hit) return result;
    if (!hit->collider->isTrigger) break;
    if (hit->object().tag == "ActivationArea") {
      hit->object().sendMessage(kActivateMe);
    }
    travelled += hit->distance + kPastSurface;
    hit.reset();
  }
  if (!hit) return result;
  engine::SceneObject& obj = hit->object();
  result.object = &obj;
  result.distance = travelled + hit->distance;
  Impacts::of(engine).landed(obj, hit->point, hit->normal);  // before the messages: they may remove it
  if (obj.tag == "ActivationArea") obj.sendMessage(kActivateMe);  // a solid one is hit itself
  // Soldiers answer at their root.
  if (obj.tag == "Flesh") {
    engine::SceneObject& root = obj.root();
    const engine::Ref<engine::SceneObject> rootRef(&root);
    if (obj.name == "Bip001 Head") root.sendMessage(kOnHeadShot);
    if (rootRef) root.sendMessage(kOnHit);
  }
  return result;
}

void WeaponShot::describe(engine::ClassBuilder<WeaponShot>& c) {
  c.field("range", &WeaponShot::range)
      .field("fireRate", &WeaponShot::fireRate)
      .field("fireSound", &WeaponShot::fireSound)
      .field("impactSound", &WeaponShot::impactSound);
  c.method("fire", &WeaponShot::fire);
}

void WeaponShot::start() {
  // The player's input values sit on the weapon's nearest ancestor that carries them.
  for (engine::SceneObject* o = &object(); o; o = o->parent())
    if (auto* in = o->getComponent<PlayerInput>()) {
      input_ = in;
      break;
    }
}

void WeaponShot::update() {
  const PlayerInput* in = input_.get();
  if (!in || !(in->firePress || in->fireHold)) return;
  if (engine().time.time < nextShot_) return;
  nextShot_ = engine().time.time + fireRate;
  fire();
}

void WeaponShot::fire() {
  engine::Camera* cam = engine::Camera::main(engine());
  const engine::Transform& from = cam ? cam->transform() : transform();
  ++shots_;
  if (kitSoundOn() && !fireSound.empty())
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(fireSound);
  lastHit_ = shoot(engine(), from.position(), from.forward(), range);
  if (lastHit_.object && kitSoundOn() && !impactSound.empty())
    engine::AudioSource::playClipAtPoint(engine(), impactSound,
                                         from.position() + from.forward() * lastHit_.distance);
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::WeaponShot, "WeaponShot")

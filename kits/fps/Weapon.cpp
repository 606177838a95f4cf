#include "kits/fps/Weapon.h"

#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/CameraControl.h"
#include "kits/fps/CombatFeedback.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/KitSound.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/Surface.h"
#include "kits/fps/WeaponShot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace kits::fps {
namespace {

const engine::NameId kApplyDamage = engine::intern("applyDamage");

// A direction within `degrees` of `forward`, spread evenly over the cone's disc.
glm::vec3 jitter(engine::Engine& eng, const glm::vec3& forward, float degrees) {
  const glm::vec3 helper = std::fabs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, forward));
  const glm::vec3 v = glm::cross(forward, u);
  const float angle = glm::radians(degrees) * std::sqrt(eng.random.value());
  const float turn = eng.random.range(0.0f, 6.2831853f);
  return glm::normalize(forward * std::cos(angle) + (u * std::cos(turn) + v * std::sin(turn)) * std::sin(angle));
}

}  // namespace

void Weapon::describe(engine::ClassBuilder<Weapon>& c) {
  c.field("haveWeapon", &Weapon::haveWeapon)
      .field("ammo", &Weapon::ammo)
      .field("maxAmmo", &Weapon::maxAmmo)
      .field("melee", &Weapon::melee)
      .field("semiAuto", &Weapon::semiAuto)
      .field("fireRate", &Weapon::fireRate)
      .field("damage", &Weapon::damage)
      .field("range", &Weapon::range)
      .field("pellets", &Weapon::pellets)
      .field("spread", &Weapon::spread)
      .field("zoomSpread", &Weapon::zoomSpread)
      .field("drawTime", &Weapon::drawTime)
      .field("magazineSize", &Weapon::magazineSize)
      .field("bulletsLeft", &Weapon::bulletsLeft)
      .field("reloadTime", &Weapon::reloadTime)
      .field("zoomFieldOfView", &Weapon::zoomFieldOfView)
      .field("muzzleFlash", &Weapon::muzzleFlash)
      .field("muzzle", &Weapon::muzzle)
      .field("flashTime", &Weapon::flashTime)
      .field("fireSound", &Weapon::fireSound)
      .field("reloadSound", &Weapon::reloadSound)
      .field("emptySound", &Weapon::emptySound)
      .field("drawSound", &Weapon::drawSound)
      .field("impactSound", &Weapon::impactSound);
  c.method("fire", &Weapon::fireByName).method("reload", &Weapon::reloadByName).method("refill", &Weapon::refill);
}

void Weapon::awake() {
  madeAt_ = engine().time.frameCount;
  if (bulletsLeft < 0 || bulletsLeft > magazineSize) bulletsLeft = magazineSize;
  pellets = std::max(1, pellets);
}

void Weapon::start() {
  input_ = PlayerInput::of(object());
  if (engine::SceneObject* p = PlayerInput::playerOf(object())) player_ = p->getComponent<FPSPlayer>();
  for (engine::SceneObject* o = object().parent(); o && !camera_; o = o->parent())
    camera_ = o->getComponent<engine::Camera>();
}

void Weapon::onEnable() {
  // Taken out: it fires once drawn, and a press held through the switch does not count as new.
  nextShot_ = std::max(nextShot_, engine().time.time + static_cast<double>(drawTime));
  const PlayerInput* in = input_ ? input_.get() : PlayerInput::of(object());
  fireWasHeld_ = in && in->fireHold;
  // Not when the player is made: every weapon starts switched on until the manager picks one,
  // and seven draws at once would be a crash of noise.
  if (engine().time.frameCount != madeAt_) sound::play(getComponent<engine::AudioSource>(), drawSound);
}

void Weapon::onDisable() { reloading_ = false; }  // put away mid-reload: the magazine stays as it was

engine::Camera* Weapon::aimCamera() const {
  if (engine::Camera* c = camera_.get()) return c;
  return engine::Camera::main(engine());
}

void Weapon::update() {
  if (!(engine().time.deltaTime > 0)) return;  // paused
  const double now = engine().time.time;
  if (reloading_ && now >= reloadEnd_) finishReload();
  const PlayerInput* in = input_.get();
  const FPSPlayer* player = player_.get();
  if (!in || (player && (player->restarting || player->menuDisplayed))) return;
  const bool held = in->fireHold || in->firePress;
  const bool pressed = in->firePress || (in->fireHold && !fireWasHeld_);
  fireWasHeld_ = in->fireHold;
  if (!held) emptyClicked_ = false;
  if (in->reloadPress) reload();
  if (semiAuto ? pressed : held) fire();
  // A dry magazine reloads by itself once the last shot is out.
  if (usesAmmo() && bulletsLeft == 0 && !reloading_ && now >= nextShot_) reload();
}

bool Weapon::fire() {
  const double now = engine().time.time;
  if (now < nextShot_ || reloading_) return false;
  engine::AudioSource* audio = getComponent<engine::AudioSource>();
  if (usesAmmo() && bulletsLeft <= 0) {
    if (!emptyClicked_ && ammo <= 0) {
      sound::play(audio, emptySound);
      emptyClicked_ = true;
    }
    reload();
    return false;
  }
  // Held fire keeps the weapon's own cadence, not the frame's: a shot in the frame it came due
  // makes the next due one fire interval after this one was. A later shot (a fresh press, a
  // rest) counts from now: lateness earns no credit, or presses faster than the rate would
  // bring two shots closer than it.
  const double interval = std::max(0.0, static_cast<double>(fireRate));
  const bool onTime = now - nextShot_ < static_cast<double>(engine().time.deltaTime);
  nextShot_ = onTime ? nextShot_ + interval : now + interval;
  if (usesAmmo()) --bulletsLeft;
  ++shots_;
  sound::play(audio, fireSound);
  CombatFeedback::of(engine()).fired();
  if (!melee) flash();

  const engine::Camera* cam = aimCamera();
  const engine::Transform& from = cam ? cam->transform() : transform();
  const glm::vec3 origin = from.position(), forward = from.forward();
  const CameraControl* view = cam ? cam->getComponent<CameraControl>() : nullptr;
  const float cone = view && view->zoomed() ? zoomSpread : spread;
  for (int i = 0; i < pellets; ++i) {
    const glm::vec3 dir = cone > 0 ? jitter(engine(), forward, cone) : forward;
    const ShotHit hit = shoot(engine(), origin, dir, range);
    if (!hit.object) continue;
    const engine::Ref<engine::SceneObject> root(&hit.object->root());
    if (root) root->sendMessage(kApplyDamage, damage);
    // The impact sounds of what was struck: "bullet_impact_metal", "bullet_impact_flesh"...
    if (!impactSound.empty())
      sound::playAt(engine(), impactSound + "_" + surfaceOf(*hit.object, "dirt"), origin + dir * hit.distance);
  }
  return true;
}

void Weapon::flash() {
  if (!muzzleFlash) return;
  engine::SceneObject& at = muzzle ? *muzzle : object();
  if (engine::SceneObject* f = engine().instantiate(*muzzleFlash.ptr, at.transform.position(), at.transform.rotation(), &at))
    engine().destroy(*f, flashTime);
}

bool Weapon::reload() {
  if (!usesAmmo() || reloading_ || bulletsLeft >= magazineSize || ammo <= 0) return false;
  reloading_ = true;
  reloadEnd_ = engine().time.time + static_cast<double>(reloadTime);
  sound::play(getComponent<engine::AudioSource>(), reloadSound);
  return true;
}

void Weapon::finishReload() {
  reloading_ = false;
  const int taken = std::min(magazineSize - bulletsLeft, ammo);
  bulletsLeft += taken;
  ammo -= taken;
}

int Weapon::addAmmo(int rounds) {
  const int taken = std::clamp(maxAmmo - ammo, 0, std::max(0, rounds));
  ammo += taken;
  return taken;
}

void Weapon::refill() {
  ammo = maxAmmo;
  bulletsLeft = magazineSize;
}

}  // namespace kits::fps

OUTPOST_COMPONENT(kits::fps::Weapon)

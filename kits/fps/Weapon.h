// One of the first-person controller's weapons (the knife, pistols, rifles), on its own object
// under the weapon pivot. The weapon manager switches between the weapons the player holds; the
// weapon in hand fires from the player's camera while the fire input asks for it: at most once
// per `fireRate` seconds, one round of its magazine per shot, reloading from the rounds carried
// on the reload press or when the magazine runs dry. A shot tells what it strikes by the named
// messages of kits::fps::shoot; the knife strikes within its short reach and needs no rounds.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace kits::fps {

class FPSPlayer;
class PlayerInput;

class Weapon : public engine::Component {
 public:
  bool haveWeapon = false;  // held: the weapon manager may switch to it (scene data, the loadout sets it)
  int ammo = 0;             // rounds carried besides the magazine
  int maxAmmo = 0;          // the most it can carry (scene data)

  // ---- firing (scene data)
  bool melee = false;       // a blade: strikes within `range`, no rounds
  bool semiAuto = false;    // one shot per press of fire, not while held
  float fireRate = 0.1f;    // seconds between shots
  float damage = 25;        // hit points per hit (per pellet), sent as "applyDamage" to what is struck
  float range = 300;        // metres a shot reaches (the knife's reach)
  int pellets = 1;          // rays per shot (the shotgun's pellets)
  float spread = 0;         // degrees: each ray leaves inside this cone around the view
  float zoomSpread = 0;     // the same while zoomed
  float drawTime = 0.4f;    // seconds after being taken out before it fires
  // ---- magazine
  int magazineSize = 0;     // rounds a full magazine holds; 0: it needs no rounds
  int bulletsLeft = -1;     // rounds in the magazine; below 0 in a scene: a full magazine
  float reloadTime = 2;     // seconds a reload takes
  // ---- sights: 0 has none, else the camera's field of view while zoom is held (degrees)
  float zoomFieldOfView = 0;
  // ---- effects and sounds (sounds play on this object's AudioSource)
  engine::TemplateRef muzzleFlash;              // copied at the muzzle per shot
  engine::Ref<engine::SceneObject> muzzle;      // where the flash appears (this object if unset)
  float flashTime = 0.05f;                      // seconds a flash lasts
  std::string fireSound;
  std::string reloadSound;
  std::string emptySound;   // fire pressed with nothing to fire
  std::string drawSound;    // taken out
  std::string impactSound;  // at the point a shot strikes

  static void describe(engine::ClassBuilder<Weapon>& c);
  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  // One shot (or strike) now, if the weapon can fire: ready, and rounds in the magazine.
  bool fire();
  // Starts a reload if it can: not full, rounds carried, not reloading already. Not for blades.
  bool reload();
  [[nodiscard]] bool reloading() const { return reloading_; }
  [[nodiscard]] int shotsFired() const { return shots_; }
  [[nodiscard]] bool usesAmmo() const { return !melee && magazineSize > 0; }
  // Adds carried rounds up to maxAmmo; returns how many were taken.
  int addAmmo(int rounds);
  // A full magazine and as many rounds as it can carry.
  void refill();

 private:
  void fireByName() { fire(); }
  void reloadByName() { reload(); }
  [[nodiscard]] engine::Camera* aimCamera() const;
  void finishReload();
  void flash();

  engine::Ref<PlayerInput> input_;
  engine::Ref<FPSPlayer> player_;
  engine::Ref<engine::Camera> camera_;  // the player's camera, an ancestor of this object
  double nextShot_ = 0;
  double reloadEnd_ = 0;
  bool reloading_ = false;
  bool fireWasHeld_ = false;
  bool emptyClicked_ = false;  // the empty sound plays once per press
  int shots_ = 0;
  int madeAt_ = -1;  // the frame it was made in: enables after it are the player's switches
};

}  // namespace kits::fps

/*
 * Turns what the world shows each frame into touches of six fingers: stick, look, fire, next
 * weapon, sights and use. play() first refreshes the eye, feet and view angles, learns from the
 * last drag, and only then gathers targets and picks a branch, since the helpers read those
 * fields. A frame that gets as far as choosing what to do calls lookTowards() once, so there is
 * one drag for learnLook() to judge in the next frame. findHidden(), findAlarm() and findPickup()
 * share hidden_ as their result, so it has to be used before another of them runs.
 */
#include "app/AutoplayPilot.h"

#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MultiEnemyEnabler.h"
#include "game/mission/MissionManager.h"
#include "game/player/InputControl.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/WeaponManager.h"
#include "kits/fps/WeaponPickup.h"
#include "kits/joystick/TouchButton.h"
#include "kits/joystick/TouchStick.h"
#include "kits/waypoints/PathMover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace outpost::app {
namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kShootRange = 45;      // a soldier further off is walked towards, not shot at
constexpr float kCloseEnough = 26;     // within this a visible target is fought from where the player stands
// With a well-learnt slope, a 10 degree error shrinks by 3.5 degrees in one frame, then by 35% of
// the remaining 6.5, so the view settles without swinging past.
constexpr float kLookGain = 0.35f;     // share of the remaining view error a frame's drag takes out
constexpr float kMaxDrag = 70;         // pixels a finger travels in one frame
constexpr double kRepath = 0.5;        // seconds between path searches
constexpr double kSwitchGap = 1.6;     // the kit's weapon switch and the HUD picture take this long
constexpr double kTapFireEvery = 0.3;  // a held fire finger lifts for a frame this often

glm::vec2 centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Zero looks along +z and the angle grows towards +x, so (1, 0, 0) gives 90. walkTo() builds its
// right and forward axes on the same convention.
float yawOf(glm::vec3 dir) { return std::atan2(dir.x, dir.z) * kRadToDeg; }
float pitchOf(glm::vec3 dir) {
  const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  return std::atan2(dir.y, flat) * kRadToDeg;
}
// Height is ignored, so something on the floor above counts as near; paths and arrival are judged
// on the ground plane.
float flatDistance(glm::vec3 a, glm::vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Null when either the object or the component is absent; callers take that as the control not
// being there.
template <class T>
T* componentAt(engine::Engine& e, const char* path) {
  engine::SceneObject* o = e.find(path);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

// The seed only decides which way walkTo() side-steps when stuck.
AutoplayPilot::AutoplayPilot(engine::Engine& engine, uint32_t seed) : engine_(engine), rng_(seed) {
  const char* trace = std::getenv("OUTPOST_AUTOPLAY_TRACE");  // a line of what the pilot sees, twice a second
  trace_ = trace && *trace == '1';
}

// Forgets the fingers without sending an Ended touch, unlike releaseAll(). The learnt drag
// response and the careless setting outlive the scene.
void AutoplayPilot::reset() {
  for (Finger* f : {&stick_, &look_, &fire_, &tap_, &zoom_, &use_}) {
    f->down = false;
    f->pos = {0, 0};
  }
  haveLast_ = false;
  liftedLook_ = false;
  path_.clear();
  pathGoal_ = glm::vec3(1e9f);
  // A negative time makes walkTo() search for a path on its next call.
  pathTime_ = -1;
  nextTap_ = 0;
  fireSince_ = -1;
  unstickUntil_ = 0;
}

void AutoplayPilot::press(Finger& f, glm::vec2 at) {
  engine_.input().setTouch(f.id, engine::TouchPhase::Began, at);
  f.down = true;
  f.pos = at;
}

void AutoplayPilot::move(Finger& f, glm::vec2 to) {
  engine_.input().setTouch(f.id, engine::TouchPhase::Moved, to);
  f.pos = to;
}

// Does nothing for a finger already up, so callers can ask for it every frame. The touch ends
// where the finger last was.
void AutoplayPilot::lift(Finger& f) {
  if (!f.down) return;
  engine_.input().setTouch(f.id, engine::TouchPhase::Ended, f.pos);
  f.down = false;
}

void AutoplayPilot::releaseAll() {
  for (Finger* f : {&stick_, &look_, &fire_, &tap_, &zoom_, &use_}) lift(*f);
  // The view may move by other means while no finger is down, so the next learnLook() must not
  // compare across the gap.
  haveLast_ = false;
  fireSince_ = -1;
}

void AutoplayPilot::play(game::MissionManager& mission) {
  engine::SceneObject* player = mission.fps_player.get();
  player_ = player;
  engine::Camera* camera = engine::Camera::main(engine_);
  if (!player || !player->activeInHierarchy() || !camera) {
    releaseAll();  // a cut-scene holds the player back
    return;
  }
  const engine::Transform& view = camera->object().transform;
  eye_ = view.position();
  feet_ = player->transform.position();
  const glm::vec3 forward = view.forward();
  yaw_ = yawOf(forward);
  pitch_ = pitchOf(forward);
  // Has to run before any lookTowards(), which overwrites the drag that this frame's turn is
  // measured against.
  learnLook();
  chooseWeapon(mission);
  takePickup();
  gatherTargets(mission, eye_);

  // Both point into targets_ and hold only until the next gatherTargets(). shoot is the nearest
  // one in sight and range; nearest may be behind a wall.
  const Target* shoot = nullptr;
  const Target* nearest = nullptr;
  for (const Target& t : targets_) {
    if (t.visible && t.distance < kShootRange && (!shoot || t.distance < shoot->distance)) shoot = &t;
    if (!nearest || t.distance < nearest->distance) nearest = &t;
  }

  if (careless_) {
    // Out in the open, not shooting back, until the soldiers have brought the player down.
    holdFire(false);
    holdZoom(false);
    // Within 14 m of a visible soldier the player stands and faces him; otherwise the walk goes on
    // to 8 m from the nearest one.
    if (shoot && shoot->distance < 14) {
      const glm::vec3 d = shoot->aim - eye_;
      lookTowards(yawOf(d), pitchOf(d));
      stopWalking();
    } else if (!nearest || !walkTo(nearest->root->transform.position(), 8, true)) {
      stopWalking();
      lookTowards(yaw_, 0);
    }
    return;
  }

  // The g pair is the learnt turn in degrees per pixel, yaw then pitch. Careless frames have
  // returned by now and print nothing.
  if (trace_ && engine_.time.frameCount % 30 == 0) {
    auto* weapons = player->getComponent<kits::fps::WeaponManager>();
    std::printf("  t=%.1f pos=(%.1f %.1f %.1f) yaw=%.1f pitch=%.1f hp=%.0f weapon=%d targets=%zu shoot=%s %.1fm "
                "nearest=%s g=%.3f/%.3f\n",
                engine_.time.unscaledTime, feet_.x, feet_.y, feet_.z, yaw_, pitch_,
                mission.playerHealthScript ? mission.playerHealthScript->hitPoints : -1.f,
                weapons ? weapons->currentWeapon : -1, targets_.size(), shoot ? shoot->root->name.c_str() : "-",
                shoot ? shoot->distance : 0.f, nearest ? nearest->root->name.c_str() : "-", turnYawSum_ / dragYawSum_,
                turnPitchSum_ / dragPitchSum_);
  }
  if (shoot) {
    const glm::vec3 d = shoot->aim - eye_;
    const glm::vec2 err = lookTowards(yawOf(d), pitchOf(d));
    // The angle that 0.22 m covers at the target's distance: about 1.26 degrees at 10 m, so fire
    // is held within 1.9 degrees of yaw and 2.5 of pitch. Beyond about 21 m the 0.6 floor takes
    // over, or the window would become too narrow to hold.
    const float tolerance = std::max(0.6f, std::atan(0.22f / std::max(shoot->distance, 0.5f)) * kRadToDeg);
    holdFire(std::abs(err.x) < tolerance * 1.5f && std::abs(err.y) < tolerance * 2);
    holdZoom(shoot->distance > 8);
    // The look finger is already on the target, so the walk must not turn the view. The radius is
    // 4 m shorter because walkTo() measures flat from the feet while this distance runs from the
    // eye and includes height.
    if (shoot->distance > kCloseEnough)
      walkTo(shoot->root->transform.position(), kCloseEnough - 4, false);
    else
      stopWalking();
    return;
  }
  holdFire(false);
  holdZoom(false);
  bool walking = false;
  // The first branch that applies wins, even if its walk then returns false; only the search for
  // hidden soldiers has a second try, the alarms.
  if (lowOnRounds(mission) && findPickup()) {
    walking = walkTo(hidden_, 1, true);  // a fallen soldier's rounds, before the next fight
  } else if (nearest) {
    walking = walkTo(nearest->root->transform.position(), 2, true);
  } else if (mission.totalEnemies > 0 && findHidden(mission)) {
    // Soldiers still to find: explore towards where they wait (a person searches the level),
    // and where they wait did not bring them out, through the places that sound an alarm.
    walking = walkTo(hidden_, 3, true);
    // findAlarm() replaces the spot in hidden_. The small radius takes the player right into the
    // volume instead of stopping beside it.
    if (!walking && findAlarm()) walking = walkTo(hidden_, 0.5f, true);
  } else if (engine::SceneObject* goal = mission.destinationPoint.get(); goal && goal->activeInHierarchy()) {
    walking = walkTo(goal->transform.position(), 0.5f, true);
  }
  if (!walking) {
    stopWalking();
    // Keeps the heading and brings the pitch back to level.
    lookTowards(yaw_, 0);
  }
}

void AutoplayPilot::gatherTargets(game::MissionManager& mission, glm::vec3 eye) {
  targets_.clear();
  static std::vector<game::Enemy*> enemies;
  enemies.clear();
  engine_.findObjectsOfType(enemies);
  for (game::Enemy* e : enemies) {
    if (!e->isAlive) continue;
    Target t;
    // The root is kept because a ray may strike any collider in the soldier's hierarchy;
    // lineOfSight() compares roots.
    t.root = &e->object().root();
    t.aim = e->object().transform.position() + glm::vec3(0, 1.1f, 0);
    targets_.push_back(t);
  }
  // The villain becomes a target only once the count of enemies has run out.
  if (mission.hasVillain == game::MissionManager::Villain::Yes && mission.totalEnemies <= 0) {
    if (engine::SceneObject* v = mission.villain.get(); v && v->activeInHierarchy()) {
      Target t;
      t.root = &v->root();
      t.aim = v->transform.position() + glm::vec3(0, 1.1f, 0);
      targets_.push_back(t);
    }
  }
  for (Target& t : targets_) {
    t.distance = glm::distance(eye, t.aim);
    // Range is tested first, which spares a ray cast for everything beyond it.
    t.visible = t.distance < kShootRange && lineOfSight(eye, t.aim, t.root);
  }
}

// Looks for the reverse of gatherTargets(): soldiers alive but on inactive objects. With none
// found, hidden_ keeps its old value.
bool AutoplayPilot::findHidden(game::MissionManager& /*mission*/) {
  bool found = false;
  float best = 1e9f;
  for (auto& o : engine_.objects()) {
    if (o->activeInHierarchy()) continue;
    auto* e = o->getComponent<game::Enemy>();
    if (!e || !e->isAlive) continue;
    const glm::vec3 p = o->transform.position();
    if (const float d = flatDistance(p, feet_); d < best) {
      best = d;
      hidden_ = p;
      found = true;
    }
  }
  return found;
}

bool AutoplayPilot::findAlarm() {
  static std::vector<game::MultiEnemyEnabler*> alarms;
  alarms.clear();
  engine_.findObjectsOfType(alarms);
  float best = 1e9f;
  bool found = false;
  for (auto* a : alarms) {
    // An enabler without a collider has no volume to walk into, and one sitting on a soldier is
    // passed over.
    if (!a->object().getComponent<engine::Collider>() || a->object().getComponent<game::Enemy>()) continue;
    const glm::vec3 p = a->object().transform.position();
    if (const float d = flatDistance(p, feet_); d < best) {
      best = d;
      hidden_ = p;
      found = true;
    }
  }
  return found;
}

bool AutoplayPilot::lineOfSight(glm::vec3 eye, glm::vec3 point, const engine::SceneObject* root) const {
  const glm::vec3 d = point - eye;
  const float len = glm::length(d);
  // Also keeps the division below away from zero.
  if (len < 1e-3f) return true;
  // The ray runs 0.5 m past the aim point to reach a body slightly behind it. The first thing
  // struck must belong to the target; striking nothing counts as not visible.
  auto hit = engine::Physics::of(engine_).raycast(eye, d / len, len + 0.5f, engine::kDefaultRaycastLayers,
                                                  engine::TriggerHits::Ignore);
  return hit && &hit->object().root() == root;
}

void AutoplayPilot::learnLook() {
  if (haveLast_ && (lastDrag_.x != 0 || lastDrag_.y != 0)) {
    // Yaw wraps at 180 degrees, where a plain subtraction would read a small turn as nearly a full
    // circle.
    const float turnYaw = engine::deltaAngle(lastYaw_, yaw_);
    const float turnPitch = pitch_ - lastPitch_;
    // A jump of the view that no drag explains (a revive, a cut) teaches nothing.
    if (std::abs(turnYaw) < 30 && std::abs(turnPitch) < 30) {
      // The sums start at a slope of 10/50 = 0.2 degrees per pixel. A 20 pixel drag that turns 6
      // degrees makes them 449.5 and 129.9, a slope of 0.289. The decay lets newer drags outweigh
      // old ones, and an inverted axis simply gives a negative slope.
      dragYawSum_ = dragYawSum_ * 0.99f + lastDrag_.x * lastDrag_.x;
      turnYawSum_ = turnYawSum_ * 0.99f + lastDrag_.x * turnYaw;
      dragPitchSum_ = dragPitchSum_ * 0.99f + lastDrag_.y * lastDrag_.y;
      turnPitchSum_ = turnPitchSum_ * 0.99f + lastDrag_.y * turnPitch;
    }
  }
  lastYaw_ = yaw_;
  lastPitch_ = pitch_;
  haveLast_ = true;
}

glm::vec2 AutoplayPilot::lookTowards(float yaw, float pitch) {
  const glm::vec2 err{engine::deltaAngle(yaw_, yaw), std::clamp(pitch, -60.0f, 60.0f) - pitch_};
  // Cleared first, so the early returns below leave no drag for learnLook() to credit with a turn.
  lastDrag_ = {0, 0};
  const auto* control = player_ ? player_->getComponent<game::InputControl>() : nullptr;
  if (!control || control->touchRect.empty()) return err;
  const engine::Rect& area = control->touchRect.front();
  if (!look_.down) {
    press(look_, centre(area));
    return err;
  }
  // Degrees of turn per pixel of drag, as learnt (a least-squares slope through the origin).
  auto perPixel = [](float turn, float drag) {
    // A slope near zero would ask for enormous drags, so its size is held at 0.01 or more with the
    // sign kept.
    const float g = turn / std::max(drag, 1e-3f);
    return std::abs(g) < 0.01f ? (g < 0 ? -0.01f : 0.01f) : g;
  };
  // An error of 10 degrees at 0.2 degrees per pixel gives 0.35 * 10 / 0.2 = 17.5 pixels; 90
  // degrees would give 157.5 and is cut to kMaxDrag.
  glm::vec2 drag{kLookGain * err.x / perPixel(turnYawSum_, dragYawSum_),
                 kLookGain * err.y / perPixel(turnPitchSum_, dragPitchSum_)};
  drag = glm::clamp(drag, glm::vec2(-kMaxDrag), glm::vec2(kMaxDrag));
  if (std::abs(err.x) < 0.05f) drag.x = 0;
  if (std::abs(err.y) < 0.05f) drag.y = 0;
  const glm::vec2 to = look_.pos + drag;
  constexpr float margin = 24;
  if (to.x < area.x + margin || to.x > area.x + area.width - margin || to.y < area.y + margin ||
      to.y > area.y + area.height - margin) {
    lift(look_);  // at the edge of the area: the finger lands again at its middle next frame
    return err;
  }
  move(look_, to);
  lastDrag_ = drag;
  return err;
}

// Every false return comes before the stick or the view is touched, so a caller that wants the
// player to halt has to call stopWalking() itself.
bool AutoplayPilot::walkTo(glm::vec3 goal, float arriveWithin, bool faceTheWay) {
  auto* stick = componentAt<kits::joystick::TouchStick>(engine_, "HUD/GamePlay/Stick");
  if (!stick) return false;
  // In the first mission the player rides until the jeep stops.
  if (auto* ride = player_->root().getComponent<kits::waypoints::PathMover>();
      ride && ride->isActiveAndEnabled() && !ride->finished())
    return false;
  if (flatDistance(feet_, goal) < arriveWithin) return false;
  const double now = engine_.time.unscaledTime;
  // A new search is due when none was made, the last is too old, or the goal has moved over 1.5 m,
  // as a running soldier's does.
  if (pathTime_ < 0 || now - pathTime_ > kRepath || flatDistance(goal, pathGoal_) > 1.5f) {
    engine::Navigation::of(engine_).world().findPath(feet_, goal, path_);
    pathGoal_ = goal;
    pathTime_ = now;
  }
  // Heads for the first corner more than 0.7 m away, since nearer ones count as passed; with no
  // such corner it makes straight for the goal.
  glm::vec3 corner = goal;
  for (const glm::vec3& c : path_) {
    if (flatDistance(c, feet_) > 0.7f) {
      corner = c;
      break;
    }
  }
  glm::vec3 dir = corner - feet_;
  dir.y = 0;
  if (glm::length(dir) < 1e-3f) return false;
  dir = glm::normalize(dir);

  // Stuck against something the plan did not foresee: a moment's side step.
  if (now - progressTime_ > 1.5) {
    // Less than 0.4 m gained since the last check means stuck. The step lasts 0.6 s, sideways and
    // slightly back, and another needs a full second after it ends.
    if (flatDistance(feet_, progressAt_) < 0.4f && now > unstickUntil_ + 1.0) {
      std::uniform_int_distribution<int> side(0, 1);
      unstickDir_ = {side(rng_) ? 1.0f : -1.0f, -0.3f};
      unstickUntil_ = now + 0.6;
    }
    progressAt_ = feet_;
    progressTime_ = now;
  }
  const float yawRad = yaw_ / kRadToDeg;
  const glm::vec3 right{std::cos(yawRad), 0, -std::sin(yawRad)};
  const glm::vec3 fwd{std::sin(yawRad), 0, std::cos(yawRad)};
  // The stick works relative to the view, so the world direction is split along its axes: facing
  // +x and walking to +x gives (0, 1), full forward.
  glm::vec2 local{glm::dot(dir, right), glm::dot(dir, fwd)};
  if (now < unstickUntil_) local = glm::normalize(unstickDir_);
  const engine::Rect area = stick->pixelArea();
  if (!stick_.down) {
    press(stick_, centre(area));  // the stick centres where the finger lands
  } else {
    move(stick_, centre(area) + local * stick->movementRange);
  }
  if (faceTheWay) lookTowards(yawOf(dir), 0);
  return true;
}

void AutoplayPilot::stopWalking() {
  lift(stick_);
  // Restarts the progress check, or standing still on purpose would look like being stuck.
  progressTime_ = engine_.time.unscaledTime;
  progressAt_ = feet_;
}

void AutoplayPilot::holdFire(bool fire) {
  const double now = engine_.time.unscaledTime;
  if (!fire) {
    lift(fire_);
    fireSince_ = -1;
    return;
  }
  auto* button = componentAt<kits::joystick::TouchButton>(engine_, "HUD/GamePlay/FireButton");
  if (!button) return;
  if (!fire_.down) {
    press(fire_, centre(button->pixelArea()));
    fireSince_ = now;
  } else if (now - fireSince_ > kTapFireEvery) {
    // fireSince_ stays as it is; the next call finds the finger up, presses again and restarts the
    // time.
    lift(fire_);  // a single-shot weapon fires once per press: tap again next frame
  }
}

// Presses in one call and lifts in the next, so each tap lasts a single frame.
void AutoplayPilot::takePickup() {
  // The use button shows while the crosshair is on something to take: tap it.
  if (use_.down) {
    lift(use_);
    return;
  }
  if (auto* button = componentAt<kits::joystick::TouchButton>(engine_, "HUD/GamePlay/UseWeaponButton"))
    press(use_, centre(button->pixelArea()));
}

// Low means less than one magazine in all: 5 loaded and 20 spare is low for a magazine of 30. The
// knife or empty hands never count as low.
bool AutoplayPilot::lowOnRounds(game::MissionManager& mission) const {
  auto* weapons = mission.fps_player->getComponent<kits::fps::WeaponManager>();
  const kits::fps::Weapon* w = weapons ? weapons->current() : nullptr;
  return w && w->usesAmmo() && w->bulletsLeft + w->ammo < w->magazineSize;
}

bool AutoplayPilot::findPickup() {
  static std::vector<kits::fps::WeaponPickup*> pickups;
  pickups.clear();
  engine_.findObjectsOfType(pickups);
  // The starting value doubles as the limit, as only something nearer than it can be chosen.
  float best = 40;  // no further than a short walk
  bool found = false;
  for (auto* p : pickups) {
    const glm::vec3 at = p->object().transform.position();
    if (const float d = flatDistance(at, feet_); d < best) {
      best = d;
      hidden_ = at;
      found = true;
    }
  }
  return found;
}

void AutoplayPilot::holdZoom(bool zoom) {
  if (!zoom) {
    lift(zoom_);
    return;
  }
  auto* button = componentAt<kits::joystick::TouchButton>(engine_, "HUD/GamePlay/ZoomButton");
  if (button && !zoom_.down) press(zoom_, centre(button->pixelArea()));
}

// The button steps through the weapons, so reaching the wanted slot may take several taps, each
// kSwitchGap apart and lifted on the following call.
void AutoplayPilot::chooseWeapon(game::MissionManager& mission) {
  const double now = engine_.time.unscaledTime;
  if (tap_.down) {
    lift(tap_);
    return;
  }
  auto* weapons = mission.fps_player->getComponent<kits::fps::WeaponManager>();
  if (!weapons || now < nextTap_) return;
  // The best gun that still has rounds (the catalogue goes up in price); the knife last.
  int best = 0;
  // Runs from the highest slot down and stops at the first gun found; an empty magazine with spare
  // rounds still counts.
  for (int slot = kits::fps::WeaponManager::slotCount; slot >= 2 && !best; --slot)
    if (auto* w = weapons->weaponInSlot(slot); w && w->haveWeapon && (w->bulletsLeft > 0 || w->ammo > 0)) best = slot;
  if (!best || weapons->currentWeapon == best) return;
  auto* button = componentAt<kits::joystick::TouchButton>(engine_, "HUD/GamePlay/NextWeaponButton");
  if (!button) return;
  press(tap_, centre(button->pixelArea()));
  nextTap_ = now + kSwitchGap;
}

}  // namespace outpost::app

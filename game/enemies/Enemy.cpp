#include "game/enemies/Enemy.h"

#include "kits/fps/CombatFeedback.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Settings.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/EnemyRightLeftMover.h"
#include "game/enemies/HeadShotText.h"
#include "game/enemies/LookAtObject.h"
#include "game/enemies/WeaponDrop.h"
#include "game/mission/MissionManager.h"
#include "game/core/StoredKeys.h"

#include <cstring>

namespace game {

using Anim = SoldierAnimation::soldierAnimation;

void Enemy::describe(engine::ClassBuilder<Enemy>& c) {
  c.field("enemyCurrentState", &Enemy::enemyCurrentState,
          {{"Idle", 0}, {"Chasing", 1}, {"Attack", 2}, {"UnHiding", 3}})
      .field("enemyAttackType", &Enemy::enemyAttackType, {{"ChasingAttack", 0}, {"DistantAttack", 1}})
      .field("isAlive", &Enemy::isAlive)
      .field("dropWeapon", &Enemy::dropWeapon)
      .field("destroyOnDeath", &Enemy::destroyOnDeath)
      .field("destroyTime", &Enemy::destroyTime)
      .field("walkSpeed", &Enemy::walkSpeed)
      .field("stoppingDistance", &Enemy::stoppingDistance)
      .field("patrolPointLeastDelay", &Enemy::patrolPointLeastDelay)
      .field("patrolPointMostDelay", &Enemy::patrolPointMostDelay)
      .field("AllDestinations", &Enemy::AllDestinations)
      .field("runSpeed", &Enemy::runSpeed)
      .field("attackDistance", &Enemy::attackDistance)
      .field("raycastDistance", &Enemy::raycastDistance)
      .field("isPlayerCompleteVisible", &Enemy::isPlayerCompleteVisible)
      .field("deathSoundClips", &Enemy::deathSoundClips)
      .field("FPS_Player", &Enemy::FPS_Player)
      .field("attackLookAtTarget", &Enemy::attackLookAtTarget)
      .field("m_animationPlayer", &Enemy::m_animationPlayer)
      .field("m_raycastObject1", &Enemy::m_raycastObject1)
      .field("m_raycastObject2", &Enemy::m_raycastObject2)
      .field("m_raycastObjectCentre", &Enemy::m_raycastObjectCentre)
      .field("sideRaycastObjects", &Enemy::sideRaycastObjects)
      .field("managerScript", &Enemy::managerScript)
      .field("bloodPlane", &Enemy::bloodPlane)
      .field("M4GunRef", &Enemy::M4GunRef)
      .field("myHeadTextScript", &Enemy::myHeadTextScript)
      .field("actionCamTarget", &Enemy::actionCamTarget);
  c.method("onPlayerSeen", &Enemy::onPlayerSeen);
  c.method("onHit", &Enemy::onHit);
  c.method("onHeadShot", &Enemy::onHeadShot);
  c.method("SelectFirstDest", &Enemy::SelectFirstDest);
  c.method("destinationReseter", &Enemy::destinationReseter);
  c.method("waitReseter", &Enemy::waitReseter);
}
OUTPOST_COMPONENT(Enemy)

void Enemy::awake() {
  m_navMeshAgent = getComponent<engine::NavMeshAgent>();
  m_sideMoverScript = getComponent<EnemyRightLeftMover>();
}

void Enemy::start() {
  reportMissingReferences();
  if (enemyCurrentState != currentState::Idle) return;
  invoke("SelectFirstDest", 0);
  agentSpeed(walkSpeed);
  if (auto* a = m_navMeshAgent.get()) a->stoppingDistance = stoppingDistance;
}

// A soldier without its scene data stands blind, deaf or still; the scene says what it lacks once,
// and the steps that need a missing piece skip it. Only the rays of its own attack style count.
void Enemy::reportMissingReferences() const {
  std::string missing;
  auto need = [&](bool set, const char* name) {
    if (set) return;
    if (!missing.empty()) missing += ", ";
    missing += name;
  };
  need(static_cast<bool>(m_navMeshAgent), "the navigation agent on its object");
  need(!AllDestinations.empty(), "AllDestinations (a patrol point)");
  need(static_cast<bool>(FPS_Player), "FPS_Player");
  need(static_cast<bool>(attackLookAtTarget), "attackLookAtTarget");
  need(static_cast<bool>(m_animationPlayer), "m_animationPlayer");
  need(static_cast<bool>(managerScript), "managerScript");
  if (enemyAttackType == attackType::DistantAttack) {
    need(static_cast<bool>(m_raycastObjectCentre), "m_raycastObjectCentre");
  } else {
    need(static_cast<bool>(m_raycastObject1), "m_raycastObject1");
    need(static_cast<bool>(m_raycastObject2), "m_raycastObject2");
    need(sideRaycastObjects.size() == 6, "sideRaycastObjects (6 side-ray origins)");
  }
  if (!missing.empty())
    engine::log::warning("Enemy on '" + object().name + "': not set in the scene: " + missing);
}

void Enemy::SelectFirstDest() {
  if (enemyCurrentState != currentState::Idle || AllDestinations.empty()) return;
  const int i = engine().random.range(0, static_cast<int>(AllDestinations.size()));
  currentDestination = AllDestinations[i];
  getInDestSelection = true;
}

void Enemy::destinationReseter() { currentDestination = FPS_Player; }

void Enemy::waitReseter() { waitForTime = false; }

bool Enemy::playing() const {
  const MissionManager* m = managerScript.get();
  return m && m->CurrentMissionState == MissionManager::MissionState::Playing;
}

void Enemy::show(int soldierState) {
  if (auto* anim = m_animationPlayer.get()) anim->play(static_cast<Anim>(soldierState));
}

// ---- alert, hit, death --------------------------------------------------------------------------

void Enemy::onPlayerSeen() {
  engine::log::info("Chase!");
  cancelInvoke();
  enemyCurrentState = currentState::Chasing;
  if (enemyAttackType == attackType::ChasingAttack) invoke("destinationReseter", 0);
  else if (!AllDestinations.empty()) currentDestination = AllDestinations[0];
  agentStop();
  agentSpeed(runSpeed);
  agentResume();
}

void Enemy::onHit() {
  if (!isAlive) return;
  engine::log::info("Death!");
  kits::fps::CombatFeedback::of(engine()).hit(kits::fps::CombatFeedback::Mark::Kill);
  if (auto* blood = bloodPlane.get()) blood->setActive(true);
  if (keys::GameSound.read() == 1) {
    auto* source = getComponent<engine::AudioSource>();
    if (source && !deathSoundClips.empty()) source->playOneShot(deathSoundClips[0], 0.5f);
  }
  cancelInvoke();
  agentStop();
  if (auto* a = m_navMeshAgent.get()) a->setEnabled(false);
  if (auto* m = m_sideMoverScript.get()) m->setEnabled(false);
  show(static_cast<int>(Anim::Die));
  isAlive = false;
  // The head's and the body's hit volumes stand where the living soldier stood: they go with
  // the life. Else the head floats over the fallen body, seen and stopping shots, and the
  // upright body wedges the dropped rifle (which leaves the hand inside it) into the ground.
  SoldierAnimation* body = m_animationPlayer.get();
  for (engine::SceneObject* part : {object().findChild("Bip001 Head"), body ? &body->object() : nullptr})
    if (engine::Collider* volume = part ? part->getComponent<engine::Collider>() : nullptr) volume->setEnabled(false);
  if (dropWeapon)
    if (auto* gun = M4GunRef.get())
      if (auto* drop = gun->getComponent<WeaponDrop>()) drop->dropGun();
  if (destroyOnDeath) engine().destroy(object(), destroyTime);
  if (auto* m = managerScript.get()) m->onEnemyDeath();
}

void Enemy::onHeadShot() {
  if (!isAlive) return;
  engine::log::info("HEAD SHOT!");
  kits::fps::CombatFeedback::of(engine()).hit(kits::fps::CombatFeedback::Mark::HeadShot);
  if (auto* text = myHeadTextScript.get()) text->showText();
}

// ---- the per-frame step -------------------------------------------------------------------------

void Enemy::update() {
  if (!isAlive) return;
  const engine::SceneObject* dest = currentDestination.get();
  if (!dest) return;  // before the first patrol point or the first alert
  const float d = glm::distance(transform().position(), dest->transform.position());
  switch (enemyCurrentState) {
    case currentState::Idle: patrol(d); break;
    case currentState::Chasing: chase(d); break;
    case currentState::Attack: attack(d); break;
    case currentState::UnHiding: unhide(); break;
    default: break;  // a value outside the enumeration: nothing
  }
}

// What the step reads, by state: its hot fields and its object, then the destination, the
// animation controller, and the agent or the eyes with their look-ats and the object's move
// stamp (an attacker turns).
void Enemy::aheadOfUpdate(int hop) const {
  if (hop == 0) {
    engine::prefetchLines(this, static_cast<std::size_t>(reinterpret_cast<const char*>(&dropWeapon) -
                                                         reinterpret_cast<const char*>(this)));
    engine::prefetchLines(&object(), 64);
    return;
  }
  if (!isAlive) return;
  currentDestination.prefetch();
  m_animationPlayer.prefetch(128);
  if (enemyCurrentState == currentState::Attack) {
    engine::MoveStamps::prefetch(object().handle().slot);
    m_raycastObject1.prefetch(64);
    m_raycastObject2.prefetch(64);
    eye1_.look.prefetch(64);
    eye2_.look.prefetch(64);
  } else {
    m_navMeshAgent.prefetch(64);
  }
}

void Enemy::patrol(float d) {
  if (d < stoppingDistance && getInDestSelection) {
    getInDestSelection = false;
    invoke("SelectFirstDest", engine().random.range(patrolPointLeastDelay, patrolPointMostDelay));
    agentStop();
    show(static_cast<int>(Anim::Idle));
  } else if (d > stoppingDistance) {
    agentResume();
    agentTo(*currentDestination);
    show(static_cast<int>(Anim::Walk));
  }
}

void Enemy::chase(float d) {
  if (d > attackDistance && !restsNearestDestination(d)) {
    // The mission state is only read here: patrols and unhides go on during cut-scenes and pauses.
    if (playing()) agentResume();
    else agentStop();
    agentTo(*currentDestination);
    show(static_cast<int>(Anim::Run));
  } else {
    agentStop();
    enemyCurrentState = currentState::Attack;
  }
}

void Enemy::attack(float d) {
  if (d >= attackDistance + kAttackHold) {
    agentResume();
    enemyCurrentState = currentState::Chasing;
    return;
  }
  if (auto* look = attackLookAtTarget.get()) transform().lookAt(look->transform.position());

  if (enemyAttackType == attackType::DistantAttack) {
    bool player = false;
    sightRay(m_raycastObjectCentre.get(), eyeCentre_, raycastDistance, player);
    isPlayerCompleteVisible = player;
    show(static_cast<int>(player && playing() ? Anim::Shoot : Anim::Aim));
    return;
  }

  // A ray that hits nothing keeps its last verdict.
  const float length = attackDistance + kAttackHold;
  bool player = false;
  if (sightRay(m_raycastObject1.get(), eye1_, length, player)) isPlayerVisible1 = player;
  if (sightRay(m_raycastObject2.get(), eye2_, length, player)) isPlayerVisible2 = player;
  if (isPlayerVisible1 && isPlayerVisible2) {
    isPlayerCompleteVisible = true;
    show(static_cast<int>(playing() ? Anim::Shoot : Anim::Aim));
    return;
  }
  isPlayerCompleteVisible = false;
  if (waitForTime) return;
  waitForTime = true;
  invoke("waitReseter", kUnhideWait);
  enemyCurrentState = currentState::UnHiding;
  engine::log::info("player not visible");
  show(static_cast<int>(Anim::Aim));
}

void Enemy::unhide() {
  for (int k = 0; k < 6; ++k) {
    engine::SceneObject* origin = k < static_cast<int>(sideRaycastObjects.size()) ? sideRaycastObjects[k].get() : nullptr;
    bool free = false;  // a missing origin never offers a way out
    if (origin)
      free = !engine::Physics::of(engine()).raycast(origin->transform.position(), origin->transform.forward(), kSideRayLength);
    (k < 3 ? isRightSide[k] : isLeftSide[k - 3]) = free;
  }
  const bool right = isRightSide[0] && isRightSide[1] && isRightSide[2];
  const bool left = isLeftSide[0] && isLeftSide[1] && isLeftSide[2];
  if (auto* mover = m_sideMoverScript.get()) {
    if (engine().random.range(1, 3) == 1) {
      if (right) mover->moveRight();
      else if (left) mover->moveLeft();
    } else {
      if (left) mover->moveLeft();
      else if (right) mover->moveRight();
    }
  }
  agentResume();
  enemyCurrentState = currentState::Chasing;
}

bool Enemy::sightRay(engine::SceneObject* origin, Eye& eye, float length, bool& player) {
  player = false;
  if (!origin) return false;
  LookAtObject* look = eye.origin == origin->handle() ? eye.look.get() : nullptr;
  if (!look || look->isDestroyed()) {
    look = origin->getComponent<LookAtObject>();
    eye = {origin->handle(), look};
  }
  if (look) look->setEnabled(true);
  auto hit = engine::Physics::of(engine()).raycast(origin->transform.position(), origin->transform.forward(), length);
  if (!hit) return false;
  player = hit->object().tag == "Player";
  return true;
}

// ---- agent ---------------------------------------------------------------------------------------

// Whether the agent stands as near its destination as it will get: at rest, its stopping
// distance away from the mesh point under the destination. Under a destination above the mesh
// (a firing point on a ledge) that is further than attackDistance from the destination itself.
bool Enemy::restsNearestDestination(float d) {
  const engine::NavMeshAgent* a = m_navMeshAgent.get();
  return a && a->isActiveAndEnabled() && reachable(d) <= a->stoppingDistance + kReachTolerance;
}

// The distance the agent can close: to the point of the navigation mesh under the destination
// (a firing point may sit above the mesh, and the agent rests at its stopping distance from
// that point, never nearer).
float Enemy::reachable(float d) {
  const engine::SceneObject* dest = currentDestination.get();
  const engine::NavMeshAgent* a = m_navMeshAgent.get();
  if (!dest || !a || !a->isActiveAndEnabled()) return d;
  const engine::NavWorld& world = engine::Navigation::of(engine()).world();
  const glm::vec3 from = dest->transform.position();
  MeshPoint& kept = underDestination_;
  if (kept.world != &world || kept.mesh != world.meshChanges() || std::memcmp(&kept.from, &from, sizeof from) != 0)
    kept = {&world, world.meshChanges(), from, world.nearestPoint(from, kReachSearch)};
  return kept.point ? glm::distance(transform().position(), *kept.point) : d;
}

void Enemy::agentStop() {
  if (auto* a = m_navMeshAgent.get(); a && a->isActiveAndEnabled()) a->stop();
}
void Enemy::agentResume() {
  if (auto* a = m_navMeshAgent.get(); a && a->isActiveAndEnabled()) a->resume();
}
void Enemy::agentSpeed(float speed) {
  if (auto* a = m_navMeshAgent.get(); a && a->isActiveAndEnabled()) a->speed = speed;
}
void Enemy::agentTo(const engine::SceneObject& target) {
  if (auto* a = m_navMeshAgent.get(); a && a->isActiveAndEnabled()) a->setDestination(target.transform.position());
}

}  // namespace game

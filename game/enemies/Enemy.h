// An enemy soldier's brain: patrol, chase, attack, unhide. It steers its navigation agent, tests
// with physics rays whether it sees the player, picks the animation to show, and dies at the
// first hit of the player's weapon. Alerts come from the sighting volumes (onPlayerSeen); hits
// come as the named messages "onHit" and "onHeadShot".
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class NavMeshAgent;
class NavWorld;
class SceneObject;
}  // namespace engine

namespace game {

class EnemyRightLeftMover;
class HeadShotText;
class LookAtObject;
class MissionManager;
class SoldierAnimation;

class Enemy : public engine::Component {
 public:
  enum class currentState : int32_t { Idle = 0, Chasing = 1, Attack = 2, UnHiding = 3 };
  enum class attackType : int32_t { ChasingAttack = 0, DistantAttack = 1 };

  // What the per-frame step reads comes first, side by side (a few cache lines per soldier).
  currentState enemyCurrentState = currentState::Idle;  // editor value: the initial state
  attackType enemyAttackType = attackType::ChasingAttack;
  bool isAlive = true;           // cleared at death
  bool isPlayerCompleteVisible = false;  // both rays see the player: shots hurt
  float stoppingDistance = 1;    // agent stopping distance and patrol arrival radius
  float attackDistance = 15;     // chase turns into attack within this; attack holds below +5
  float raycastDistance = 50;    // the distant attacker's single sight ray
  engine::Ref<engine::SceneObject> currentDestination;  // where the agent is sent (not scene data)
  engine::Ref<engine::SceneObject> attackLookAtTarget;  // faced while attacking
  engine::Ref<SoldierAnimation> m_animationPlayer;
  engine::Ref<engine::SceneObject> m_raycastObject1;  // origins of the two sight rays (ChasingAttack)
  engine::Ref<engine::SceneObject> m_raycastObject2;
  engine::Ref<engine::SceneObject> m_raycastObjectCentre;  // origin of the distant attacker's ray
  engine::Ref<MissionManager> managerScript;

 private:
  // A sight-ray origin's look-at, found once instead of on every ray: the search reads the
  // eye's component list, memory nothing else touches in the frame. It is found again when the
  // origin is another object or the component found has gone (the first live one is kept, as
  // a search would return; an eye without one is searched every time).
  struct Eye {
    engine::Handle origin;
    engine::Ref<LookAtObject> look;
  };
  engine::Ref<engine::NavMeshAgent> m_navMeshAgent;
  engine::Ref<EnemyRightLeftMover> m_sideMoverScript;
  bool getInDestSelection = false;  // a patrol point was chosen and not yet reached
  bool isPlayerVisible1 = false;    // verdicts of the two sight rays, kept between frames
  bool isPlayerVisible2 = false;
  bool waitForTime = false;         // an unhide happened less than 5 s ago
  bool isRightSide[3] = {};         // side rays 0-2 found nothing
  bool isLeftSide[3] = {};          // side rays 3-5 found nothing
  Eye eye1_, eye2_, eyeCentre_;     // of m_raycastObject1, m_raycastObject2, m_raycastObjectCentre
  // The mesh point under the destination, kept while the destination stands where it stood (to
  // the bit) on the same mesh: the search is a chaser's dearest step each frame, and a search
  // from the same place on the same mesh gives the same answer.
  struct MeshPoint {
    const engine::NavWorld* world = nullptr;  // none yet
    std::uint32_t mesh = 0;                   // its meshChanges() when searched
    glm::vec3 from{0};
    std::optional<glm::vec3> point;
  };
  MeshPoint underDestination_;

 public:
  // Read at alerts, deaths and unhides only.
  bool dropWeapon = false;       // leave a loose weapon at death
  bool destroyOnDeath = false;   // remove the soldier `destroyTime` s after death
  float destroyTime = 10;
  float walkSpeed = 1.4f;        // units/s while patrolling
  float patrolPointLeastDelay = 1;  // seconds of waiting at a patrol point, drawn in [least, most]
  float patrolPointMostDelay = 2;
  std::vector<engine::Ref<engine::SceneObject>> AllDestinations;  // patrol points; [0]: firing position
  float runSpeed = 7;            // units/s once alerted
  std::vector<std::string> deathSoundClips;        // [0]: the death sound
  engine::Ref<engine::SceneObject> FPS_Player;     // the player object
  std::vector<engine::Ref<engine::SceneObject>> sideRaycastObjects;  // 0-2 look right, 3-5 left
  engine::Ref<engine::SceneObject> bloodPlane;     // blood decal, switched on at death
  engine::Ref<engine::SceneObject> M4GunRef;       // the carried gun (with a WeaponDrop)
  engine::Ref<HeadShotText> myHeadTextScript;
  engine::Ref<engine::SceneObject> actionCamTarget;  // read by the mission's action camera

  static void describe(engine::ClassBuilder<Enemy>& c);
  void awake() override;
  void start() override;
  void update() override;
  void aheadOfUpdate(int hop) const override;

  void onPlayerSeen();  // alert: start chasing
  void onHit();         // die, if alive
  void onHeadShot();    // show the head-shot text, if alive

  // Side-ray length and the unhide wait, fixed by the game's tuning.
  static constexpr float kSideRayLength = 2;
  static constexpr float kUnhideWait = 5;
  static constexpr float kAttackHold = 5;  // attack goes on while d < attackDistance + this
  static constexpr float kReachTolerance = 0.1f;  // the agent brakes to rest about its stopping distance away
  static constexpr float kReachSearch = 2;        // metres from a destination to the mesh under it

 private:
  void SelectFirstDest();
  void destinationReseter();
  void waitReseter();

  void patrol(float d);
  void chase(float d);
  [[nodiscard]] bool restsNearestDestination(float d);
  [[nodiscard]] float reachable(float d);
  void attack(float d);
  void unhide();
  void show(int soldierState);  // SoldierAnimation state, then playAnimation()
  [[nodiscard]] bool playing() const;
  // Casts a sight ray from `origin` along its forward axis, after switching its look-at on;
  // returns whether it hit anything, and in `player` whether that was the player.
  bool sightRay(engine::SceneObject* origin, Eye& eye, float length, bool& player);

  // The navigation agent; every operation does nothing once the agent is disabled (after death).
  void reportMissingReferences() const;
  void agentStop();
  void agentResume();
  void agentSpeed(float speed);
  void agentTo(const engine::SceneObject& target);
};

}  // namespace game

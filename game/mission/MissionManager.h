// The mission controller: one per mission scene. It owns the mission's state, switches the
// scene's object groups (HUD, pause, fail, completion and revive screens, radar) to match it,
// runs the entry cut-scene, counts soldier deaths towards the goal, stages the action camera and
// the villain encounter, unlocks the next mission, shows the player's health and decides between
// a revive and death when the player takes lethal damage.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Ui.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}
namespace kits::fps {
class FPSPlayer;
}

namespace game {

class Enemy;
class Mission1MoverPause;

class MissionManager : public engine::Component {
 public:
  // Enemies and villains compare the state with Playing.
  enum class MissionState : int32_t {
    EntryScene = 0,
    Playing = 1,
    Paused = 2,
    MissionFailed = 3,
    MissionCompleted = 4,
    Reviving = 5,
  };
  // Whether lethal damage offers a revive.
  enum class CanRevive : int32_t { Enabled = 0, Disabled = 1 };
  // Whether the mission ends with a villain fight.
  enum class Villain : int32_t { No = 0, Yes = 1 };

  engine::Ref<engine::SceneObject> entryCamera;          // camera rig of the entry cut-scene
  std::string nextMissionToUnlockPref = "Is_Level1_Locked";  // settings key set to 1 on success
  float completionDelay = 2;                             // seconds from success to the completion screen
  int totalEnemies = 5;                                  // soldiers still to kill; may go below 0
  std::vector<engine::Ref<Enemy>> enemies;               // found on active objects at creation
  Villain hasVillain = Villain::No;
  engine::Ref<engine::SceneObject> villain;              // switched on when the fight starts
  engine::Ref<engine::SceneObject> villainEntryCamera;
  float entryCameraLifeTime = 4;                         // seconds the villain entry camera plays
  engine::Ref<engine::SceneObject> destinationPoint;     // goal marker of a villain mission
  glm::vec3 playerFightPosition{0};                      // player's local position for the villain fight
  MissionState CurrentMissionState = MissionState::EntryScene;
  engine::Ref<engine::SceneObject> gamePlayObjects;      // shown only while playing
  engine::Ref<engine::SceneObject> pauseObjects;
  engine::Ref<engine::SceneObject> missionFailObjects;
  engine::Ref<engine::SceneObject> missionCompleteObjects;
  engine::Ref<engine::SceneObject> revivingObjects;      // carries the revive screen
  engine::Ref<engine::SceneObject> radar;
  engine::Ref<engine::SceneObject> mainCanvas;           // the HUD canvas
  engine::Ref<engine::SceneObject> playerHealthForeGround;  // health bar: an image's fill amount
  engine::Ref<engine::Text> healthPercentageTextView;
  CanRevive PlayerRevival = CanRevive::Enabled;
  engine::Ref<engine::SceneObject> fps_player;           // kit player object with InputControl
  float playerDamageAmount = 100;                        // hit points per damage step
  glm::vec3 playerRespawnPosition{0};                    // local position after a revive
  engine::Ref<engine::SceneObject> deathCamera;
  bool isActionCam = true;                               // play the action camera after the last kill
  engine::Ref<engine::SceneObject> actionCamera;         // carries SmoothFollowCS and ActionCamera
  engine::Ref<Mission1MoverPause> moverControllerScript; // used only when isMission1
  bool isMission1 = false;                               // the player rides path movers
  engine::Ref<kits::fps::FPSPlayer> playerHealthScript;  // found on fps_player at creation
  int healthDecrementCounter = 0;                        // damage throttle, cycles 0..9
  bool isPlayerAlive = true;                             // cleared at death, never set again

  static void describe(engine::ClassBuilder<MissionManager>& c);
  void awake() override;
  void start() override;
  void update() override;

  // ---- state machine
  void disableEntrySceneObjects();  // end of the entry cut-scene (GamePlayEnabler)
  void onPause();                   // Escape while playing; open to controls
  void onResume();                  // Escape while paused; open to controls
  void onEnemyDeath();              // each soldier once, after it cleared isAlive
  void enableVillainFightObjects(); // the goal trigger: villain entry cut-scene
  void deactivateMainFPS();
  void activateMainFPS();
  void onMissionComplete();         // last soldier (no villain) or the villain's death
  void onMissionFail();
  void disableHeliAndFPSMovement();
  void enableHeliAndFPSMovement();
  void loadScene(const std::string& sceneName);  // leave the mission (screen controls)

  // ---- health, death and revive
  void reducePlayerHealth();        // once per enemy or villain shot; throttled one in ten
  // The same for a shot fired by `shooter` (its gun), so that the player sees where it came from.
  void reducePlayerHealthFrom(engine::SceneObject& shooter);
  void onDeath();
  void onSuccessfulRevive(float healthPoints);
  void showRewardedVideoForHealth();  // bound on the revive screen; does nothing

 private:
  void enableCurrentStateObjects();
  void showEntrySceneObjects();
  void disableEntryCamera();
  void enableMainCanvas();
  void disableVillainEntryObjects();
  void enableActionCamera();
  void disableActionCamera();
  void giveReviveOption();

  void reportMissingReferences() const;
  void findEnemies();
  void resetControls();
  void pauseMovers();
  void resumeMovers();
  void updateHealthDisplay();

  engine::Ref<engine::Image> healthBar_;  // the image on playerHealthForeGround
  std::vector<Enemy*> found_;             // scratch for the enemy search, kept to reuse its room
  int shownPercent_ = INT32_MIN;              // the number on the label, to rewrite it only on change
  engine::Ref<engine::SceneObject> shooter_;  // the gun of the shot being counted, if known
  bool rewardMarkedDue_ = false;              // the win's reward has been stored as due
};

}  // namespace game

/*
 * Runs a mission as a state machine: a handler sets CurrentMissionState, and
 * enableCurrentStateObjects, mostly through a delayed call, applies that state's table row to the
 * object groups. awake resolves the player, the health bar and the enemies before start queues the
 * first switch. Kills arrive through onEnemyDeath and lead to completion or to the villain's goal
 * marker; shots arrive through the reducePlayerHealth calls and lead to damage, the revive offer
 * or failure. A delayed switch reads the state when it runs, not when it was queued, so the latest
 * state wins.
 */
#include "game/mission/MissionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/core/CallAndroidUtil.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SmoothFollowCS.h"
#include "game/menu/RewardCashDisplay.h"
#include "game/mission/Mission1MoverPause.h"
#include "game/player/InputControl.h"
#include "kits/fps/FPSPlayer.h"
#include "game/core/StoredKeys.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

using State = MissionManager::MissionState;
using GroupField = engine::Ref<engine::SceneObject> MissionManager::*;

// The object groups, in the order each state sets them.
constexpr GroupField kGroups[] = {
    &MissionManager::gamePlayObjects,        &MissionManager::pauseObjects,
    &MissionManager::missionFailObjects,     &MissionManager::missionCompleteObjects,
    &MissionManager::revivingObjects,        &MissionManager::radar,
};
// Sizes both the flag rows and the loop over kGroups. A new group needs an entry in kGroups and a
// flag in each table row as well.
constexpr int kGroupCount = 6;

// One state's row. on[i] belongs to kGroups[i], so the two orders must stay the same.
struct StateGroups {
  bool on[kGroupCount];  // gamePlay, pause, fail, complete, reviving, radar
  const char* hostLog;   // logged right after the host call "chaping"; null: no call
};

// Indexed by MissionState.
constexpr StateGroups kStateGroups[] = {
    /* EntryScene       */ {{false, false, false, false, false, false}, nullptr},
    /* Playing          */ {{true, false, false, false, false, true}, nullptr},
    /* Paused           */ {{false, true, false, false, false, false}, "暂停"},
    /* MissionFailed    */ {{false, false, true, false, false, false}, "失败"},
    /* MissionCompleted */ {{false, false, false, true, false, false}, "成功"},
    /* Reviving         */ {{false, false, false, false, true, false}, "关闭"},
};

// A null reference is skipped, which lets callers switch optional scene objects without checking
// them first.
void setActive(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (auto* o = obj.get()) o->setActive(on);
}

// A missing object counts as inactive, so onPause does not try to end a cut-scene whose camera is
// not set.
bool activeInHierarchy(const engine::Ref<engine::SceneObject>& obj) {
  auto* o = obj.get();
  return o && o->activeInHierarchy();
}

// The host's interstitial hook. A failing call throws and ends the calling operation here.
void chaping(const char* logLine) {
  CallAndroidUtil::GetInstance().CallAndroid("chaping", {});
  engine::log::info(logLine);
}

}  // namespace

void MissionManager::describe(engine::ClassBuilder<MissionManager>& c) {
  c.field("entryCamera", &MissionManager::entryCamera)
      .field("nextMissionToUnlockPref", &MissionManager::nextMissionToUnlockPref)
      .field("completionDelay", &MissionManager::completionDelay)
      .field("totalEnemies", &MissionManager::totalEnemies)
      .field("hasVillain", &MissionManager::hasVillain, {{"No", 0}, {"Yes", 1}})
      .field("villain", &MissionManager::villain)
      .field("villainEntryCamera", &MissionManager::villainEntryCamera)
      .field("entryCameraLifeTime", &MissionManager::entryCameraLifeTime)
      .field("destinationPoint", &MissionManager::destinationPoint)
      .field("playerFightPosition", &MissionManager::playerFightPosition)
      .field("CurrentMissionState", &MissionManager::CurrentMissionState,
             {{"EntryScene", 0}, {"Playing", 1}, {"Paused", 2}, {"MissionFailed", 3}, {"MissionCompleted", 4},
              {"Reviving", 5}})
      .field("gamePlayObjects", &MissionManager::gamePlayObjects)
      .field("pauseObjects", &MissionManager::pauseObjects)
      .field("missionFailObjects", &MissionManager::missionFailObjects)
      .field("missionCompleteObjects", &MissionManager::missionCompleteObjects)
      .field("revivingObjects", &MissionManager::revivingObjects)
      .field("radar", &MissionManager::radar)
      .field("mainCanvas", &MissionManager::mainCanvas)
      .field("playerHealthForeGround", &MissionManager::playerHealthForeGround)
      .field("healthPercentageTextView", &MissionManager::healthPercentageTextView)
      .field("PlayerRevival", &MissionManager::PlayerRevival, {{"Enabled", 0}, {"Disabled", 1}})
      .field("fps_player", &MissionManager::fps_player)
      .field("playerDamageAmount", &MissionManager::playerDamageAmount)
      .field("playerRespawnPosition", &MissionManager::playerRespawnPosition)
      .field("deathCamera", &MissionManager::deathCamera)
      .field("isActionCam", &MissionManager::isActionCam)
      .field("actionCamera", &MissionManager::actionCamera)
      .field("moverControllerScript", &MissionManager::moverControllerScript)
      .field("isMission1", &MissionManager::isMission1)
      // Working fields a scene may preset too; creation replaces the first two.
      .field("enemies", &MissionManager::enemies)
      .field("playerHealthScript", &MissionManager::playerHealthScript)
      .field("healthDecrementCounter", &MissionManager::healthDecrementCounter)
      .field("isPlayerAlive", &MissionManager::isPlayerAlive);
  // Delayed calls use these exact names.
  c.method("enableCurrentStateObjects", &MissionManager::enableCurrentStateObjects)
      .method("deactivateMainFPS", &MissionManager::deactivateMainFPS)
      .method("activateMainFPS", &MissionManager::activateMainFPS)
      .method("enableMainCanvas", &MissionManager::enableMainCanvas)
      .method("disableVillainEntryObjects", &MissionManager::disableVillainEntryObjects)
      .method("enableActionCamera", &MissionManager::enableActionCamera)
      .method("disableActionCamera", &MissionManager::disableActionCamera);
  // Open to controls, animation events and other components.
  c.method("disableEntrySceneObjects", &MissionManager::disableEntrySceneObjects)
      .method("onPause", &MissionManager::onPause)
      .method("onResume", &MissionManager::onResume)
      .method("onEnemyDeath", &MissionManager::onEnemyDeath)
      .method("enableVillainFightObjects", &MissionManager::enableVillainFightObjects)
      .method("onMissionComplete", &MissionManager::onMissionComplete)
      .method("onMissionFail", &MissionManager::onMissionFail)
      .method("disableHeliAndFPSMovement", &MissionManager::disableHeliAndFPSMovement)
      .method("enableHeliAndFPSMovement", &MissionManager::enableHeliAndFPSMovement)
      .method("loadScene", &MissionManager::loadScene)
      .method("reducePlayerHealth", &MissionManager::reducePlayerHealth)
      .method("onDeath", &MissionManager::onDeath)
      .method("onSuccessfulRevive", &MissionManager::onSuccessfulRevive)
      .method("showRewardedVideoForHealth", &MissionManager::showRewardedVideoForHealth);
}

// ---- creation and start -----------------------------------------------------------------------

void MissionManager::awake() {
  // Fills the enemies list only; totalEnemies keeps its scene value and is not derived from what
  // is found here.
  findEnemies();
  // This lookup and the next must come before reportMissingReferences, which tests the components
  // they find.
  if (auto* p = fps_player.get()) playerHealthScript = p->getComponent<kits::fps::FPSPlayer>();
  if (auto* bar = playerHealthForeGround.get()) healthBar_ = bar->getComponent<engine::Image>();
  reportMissingReferences();
  // A status left from before the mission must never count on the revive screen.
  storeVideoStatus(RewardedVideoStatus::Idle);
}

// The references every mission uses are required scene data; a missing one is said once here,
// and the steps that need it skip it.
void MissionManager::reportMissingReferences() const {
  std::string missing;
  // Appends the name of each unset reference, with a comma before all but the first, so that one
  // warning lists them together, such as "radar, mainCanvas".
  auto need = [&](bool set, const char* name) {
    if (set) return;
    if (!missing.empty()) missing += ", ";
    missing += name;
  };
  need(static_cast<bool>(gamePlayObjects), "gamePlayObjects");
  need(static_cast<bool>(pauseObjects), "pauseObjects");
  need(static_cast<bool>(missionFailObjects), "missionFailObjects");
  need(static_cast<bool>(missionCompleteObjects), "missionCompleteObjects");
  need(static_cast<bool>(revivingObjects), "revivingObjects");
  need(static_cast<bool>(radar), "radar");
  need(static_cast<bool>(mainCanvas), "mainCanvas");
  // This and the next check test the resolved component, so an object that is set but lacks the
  // component is reported too.
  need(static_cast<bool>(playerHealthScript), "fps_player (with the kit's player component)");
  need(static_cast<bool>(healthBar_), "playerHealthForeGround (with an image)");
  need(static_cast<bool>(healthPercentageTextView), "healthPercentageTextView");
  if (!missing.empty())
    engine::log::warning("MissionManager on '" + object().name + "': not set in the scene: " + missing);
}

// A scene may preset a state other than EntryScene; the cut-scene is then skipped and the delayed
// call brings up that state's groups.
void MissionManager::start() {
  invoke("enableCurrentStateObjects", 0);
  if (CurrentMissionState == MissionState::EntryScene) showEntrySceneObjects();
}

void MissionManager::showEntrySceneObjects() {
  setActive(entryCamera, true);
  // The HUD canvas stays off until disableEntrySceneObjects ends the cut-scene and turns it on
  // again.
  setActive(mainCanvas, false);
  // In the first mission the player rides its path mover through the cut-scene.
  if (!isMission1) invoke("deactivateMainFPS", 0);
}

// ---- object groups ----------------------------------------------------------------------------

void MissionManager::enableCurrentStateObjects() {
  const auto state = static_cast<int32_t>(CurrentMissionState);
  // The state is a scene field and can hold a number outside the enum, which must not index the
  // table.
  if (state < 0 || state >= static_cast<int32_t>(std::size(kStateGroups))) return;
  // For Paused, the loop turns gamePlayObjects off, then pauseObjects on followed by the host
  // call, then the other four groups off.
  const StateGroups& groups = kStateGroups[state];
  for (int i = 0; i < kGroupCount; ++i) {
    setActive(this->*kGroups[i], groups.on[i]);
    // The host is called as the state's own screen comes up, before the rest go off.
    if (groups.on[i] && groups.hostLog) chaping(groups.hostLog);
  }
}

// ---- entry cut-scene --------------------------------------------------------------------------

void MissionManager::disableEntrySceneObjects() {
  // Must come first: it sets the state to Playing, which the direct call on the next line reads at
  // once.
  disableEntryCamera();
  enableCurrentStateObjects();
  setActive(mainCanvas, true);
  activateMainFPS();
  // The host call can throw, so it comes last, when the groups, the canvas and the player are
  // already switched.
  chaping("进入");
}

// Also moves the state on to Playing, not just the camera off.
void MissionManager::disableEntryCamera() {
  setActive(entryCamera, false);
  CurrentMissionState = MissionState::Playing;
}

// Reached by delayed call, to bring the canvas back together with the completion or fail screen.
void MissionManager::enableMainCanvas() { setActive(mainCanvas, true); }

// ---- player object ----------------------------------------------------------------------------

void MissionManager::activateMainFPS() {
  resetControls();
  // Switches the whole hierarchy from its root, so whatever shares that root with the player goes
  // on and off with it.
  if (auto* p = fps_player.get()) p->root().setActive(true);
}

void MissionManager::deactivateMainFPS() {
  // activateMainFPS does not undo this. In this class the movers go on again only through
  // resumeMovers, called by onResume, onSuccessfulRevive and enableHeliAndFPSMovement.
  if (isMission1) pauseMovers();
  resetControls();
  if (auto* p = fps_player.get()) p->root().setActive(false);
}

// ---- per frame --------------------------------------------------------------------------------

void MissionManager::update() {
  updateHealthDisplay();
  if (engine().input().getKeyDown("Escape")) {
    // The else keeps one key press from pausing and resuming in the same frame, as onPause has
    // already set Paused. In other states Escape does nothing.
    if (CurrentMissionState == MissionState::Playing)
      onPause();
    else if (CurrentMissionState == MissionState::Paused)
      onResume();
  }
}

void MissionManager::updateHealthDisplay() {
  const kits::fps::FPSPlayer* player = playerHealthScript.get();
  if (!player) return;
  // Full health is 1000 hit points.
  if (auto* bar = healthBar_.get()) bar->fillAmount = std::clamp(player->hitPoints / 1000.0f, 0.0f, 1.0f);
  auto* label = healthPercentageTextView.get();
  if (!label) return;
  // 1000 hit points give 100 and 455 give 45. Truncation means that 5 hit points read as 0 while
  // the player is still alive.
  const int percent = static_cast<int>(player->hitPoints / 10.0f);  // truncated toward zero
  // The text is rebuilt only when the whole number changes, or when the label is empty.
  if (percent == shownPercent_ && !label->text.empty()) return;
  shownPercent_ = percent;
  label->text = std::to_string(percent);
  label->text += " %";
}

// ---- pause ------------------------------------------------------------------------------------

void MissionManager::onPause() {
  engine::log::info("Game Paused");
  // Pausing cuts a running action camera short. Both of its closing steps are done here, because
  // the player may still be switched off at this point.
  if (activeInHierarchy(actionCamera)) {
    disableActionCamera();
    activateMainFPS();
  }
  // Likewise ends the villain's entry scene early, which brings back the canvas and the player and
  // puts the player at the fight position.
  if (hasVillain == Villain::Yes && activeInHierarchy(villainEntryCamera)) disableVillainEntryObjects();
  CurrentMissionState = MissionState::Paused;
  invoke("enableCurrentStateObjects", 0);
  // The movers are told directly, without waiting for the delayed group switch.
  if (isMission1) pauseMovers();
}

void MissionManager::onResume() {
  engine::log::info("Game Resumed");
  CurrentMissionState = MissionState::Playing;
  invoke("enableCurrentStateObjects", 0);
  if (isMission1) resumeMovers();
}

// ---- kills, action camera, villain ------------------------------------------------------------

void MissionManager::onEnemyDeath() {
  totalEnemies -= 1;
  // With five soldiers, the first two deaths (4 and 3 left) stop here; the third, leaving 2, is
  // the first to search again.
  if (totalEnemies > 2) return;
  // While two or fewer remain the action camera follows a live one.
  findEnemies();
  // The test for exactly 0 queues the camera for the last kill only. Later deaths take the count
  // below 0 and still reach the ending branch below, but without the camera.
  if (totalEnemies == 0 && isActionCam) invoke("enableActionCamera", 0.15f);
  if (totalEnemies <= 0) {
    if (hasVillain == Villain::Yes)
      setActive(destinationPoint, true);
    else if (hasVillain == Villain::No)
      onMissionComplete();
  }
}

// Rebuilds the list from the objects found now. found_ holds raw pointers that are used only
// within this call, while enemies keeps handles.
void MissionManager::findEnemies() {
  found_.clear();
  engine().findObjectsOfType<Enemy>(found_);
  enemies.clear();
  // If no soldier found is alive, the target keeps its earlier value. That is why, after the last
  // kill, the camera can still follow the soldier who was the last one alive.
  SmoothFollowCS* follow = nullptr;
  if (auto* cam = actionCamera.get()) follow = cam->getComponent<SmoothFollowCS>();
  for (Enemy* e : found_) {
    enemies.emplace_back(e);
    // The last live soldier in the list wins.
    if (e->isAlive && follow) follow->target = e->actionCamTarget;
  }
}

// Timeline from this call: camera on and canvas off at once, the player off by a zero-delay call,
// the player back at 2 s, and the camera off with the canvas back at 3 s.
void MissionManager::enableActionCamera() {
  setActive(mainCanvas, false);
  setActive(actionCamera, true);
  invoke("deactivateMainFPS", 0);
  invoke("activateMainFPS", 2);
  invoke("disableActionCamera", 3);
}

void MissionManager::disableActionCamera() {
  setActive(mainCanvas, true);
  setActive(actionCamera, false);
  // The player came back a second earlier in the timed run, so input held since then is dropped as
  // the view returns.
  resetControls();
}

// The villain goes on before the player goes off and the entry camera takes over. The scene ends
// after entryCameraLifeTime, or earlier if onPause ends it.
void MissionManager::enableVillainFightObjects() {
  setActive(villain, true);
  deactivateMainFPS();
  setActive(mainCanvas, false);
  setActive(villainEntryCamera, true);
  invoke("disableVillainEntryObjects", entryCameraLifeTime);
}

void MissionManager::disableVillainEntryObjects() {
  setActive(mainCanvas, true);
  activateMainFPS();
  setActive(mainCanvas, true);
  setActive(villainEntryCamera, false);
  resetControls();
  // The position is local, so it is relative to the player's parent and not to the world.
  if (auto* p = fps_player.get()) p->transform.setLocalPosition(playerFightPosition);
}

// ---- ends -------------------------------------------------------------------------------------

void MissionManager::onMissionComplete() {
  engine::log::info("Mission Completed");
  // 1 means playable, whatever the key's name says. The reward the completion screen will pay
  // is stored as due in the same commit, so a crash before the screen shows still pays it. Only
  // the first win marks it: the screen pays once, and a later completion (a death after the
  // last) would leave due a reward already paid, paid again at the next start.
  engine::Settings::Transaction win(engine::settings());
  // The key's name is scene data, so each mission scene chooses which mission it unlocks.
  engine::settings().setInt(nextMissionToUnlockPref, 1);
  if (auto* screen = missionCompleteObjects.get(); screen && !rewardMarkedDue_)
    if (auto* reward = screen->getComponentInChildren<RewardCashDisplay>(true)) {
      keys::PendingMissionReward.write(reward->rewardNow());
      // Set only after the reward was written, so a completion that found no reward component does
      // not use up the one marking.
      rewardMarkedDue_ = true;
    }
  // The state changes at once, so Escape no longer pauses, but the gameplay groups stay up until
  // the completion screen replaces them completionDelay seconds later.
  CurrentMissionState = MissionState::MissionCompleted;
  invoke("enableCurrentStateObjects", completionDelay);
  invoke("enableMainCanvas", completionDelay);
}

// Staged over four seconds: the death camera on and the canvas off now, the player off at 0.2 s,
// then the fail screen and the canvas together at 4 s. The state is already MissionFailed during
// the wait.
void MissionManager::onMissionFail() {
  engine::log::info("Mission Failed");
  setActive(deathCamera, true);
  setActive(mainCanvas, false);
  invoke("deactivateMainFPS", 0.2f);
  CurrentMissionState = MissionState::MissionFailed;
  invoke("enableCurrentStateObjects", 4);
  invoke("enableMainCanvas", 4);
}

void MissionManager::loadScene(const std::string& sceneName) {
  // The load is requested before the host call, so a throw from that call comes after the request
  // was made.
  engine().scenes().loadScene(sceneName);
  chaping("菜单");
}

// ---- first mission path movers ----------------------------------------------------------------

void MissionManager::disableHeliAndFPSMovement() { pauseMovers(); }
void MissionManager::enableHeliAndFPSMovement() { resumeMovers(); }

// Without a controller this does nothing, and resumeMovers behaves the same way.
void MissionManager::pauseMovers() {
  if (auto* m = moverControllerScript.get()) m->disable_mover();
}

void MissionManager::resumeMovers() {
  if (auto* m = moverControllerScript.get()) m->enable_mover();
}

// ---- health, death and revive -----------------------------------------------------------------

void MissionManager::reducePlayerHealth() {
  if (!isPlayerAlive) return;
  // One call in ten goes on (the 1st, 11th, 21st...), whoever fires: the counter is shared.
  const int c = healthDecrementCounter;
  healthDecrementCounter = c + 1;
  // The counter is 0 on the first call, which goes on and leaves it at 1. Calls two to ten see 1
  // to 9 and return; the tenth sets it back to 0, so the eleventh goes on.
  if (c != 0) {
    if (c + 1 == 10) healthDecrementCounter = 0;
    return;
  }
  kits::fps::FPSPlayer* player = playerHealthScript.get();
  if (!player) return;
  // With a damage step of 100, the player needs more than 101 hit points to take it. At 101 or
  // less the step counts as lethal and the hit points stay as they are.
  if (player->hitPoints > playerDamageAmount + 1) {
    engine::log::info("REDUCE PLAYER HEALTH");
    // The gun is null when the shot came in through reducePlayerHealth directly.
    player->applyDamage(playerDamageAmount, shooter_.get(), false);
    return;
  }
  // The step would be lethal: no damage, the revive offer or death instead.
  if (PlayerRevival == CanRevive::Disabled)
    onDeath();
  else if (PlayerRevival == CanRevive::Enabled)
    giveReviveOption();
}

// The gun is remembered only for the length of this call, so a later shot without a known gun is
// not credited to this one. A shot that the throttle drops loses its gun too.
void MissionManager::reducePlayerHealthFrom(engine::SceneObject& shooter) {
  shooter_ = &shooter;
  reducePlayerHealth();
  shooter_ = nullptr;
}

// isPlayerAlive stays true here, unlike in onDeath, so shots count again once the player is
// revived.
void MissionManager::giveReviveOption() {
  resetControls();
  CurrentMissionState = MissionState::Reviving;
  invoke("enableCurrentStateObjects", 0);
  if (isMission1) pauseMovers();
}

void MissionManager::onDeath() {
  // Cleared before the failure starts: reducePlayerHealth returns at its first line from now on,
  // so further shots cannot start a second failure.
  isPlayerAlive = false;
  engine::log::info("REDUCE PLAYER HEALTH");
  onMissionFail();
}

void MissionManager::onSuccessfulRevive(float healthPoints) {
  engine::log::info("Player Revived!");
  if (auto* player = playerHealthScript.get()) player->hitPoints = healthPoints;
  // With soldiers still to kill the player returns to the respawn position. A count of 0 while the
  // mission goes on means the villain stage, so the fight position is used.
  if (auto* p = fps_player.get())
    p->transform.setLocalPosition(totalEnemies != 0 ? playerRespawnPosition : playerFightPosition);
  CurrentMissionState = MissionState::Playing;
  invoke("enableCurrentStateObjects", 0);
  // Back to Idle, as in awake, so that the next revive screen does not start from the status of
  // this one.
  storeVideoStatus(RewardedVideoStatus::Idle);
  if (isMission1) resumeMovers();
}

void MissionManager::showRewardedVideoForHealth() {}

// Looks the input component up on each call; a missing player, or one without InputControl, is
// skipped.
void MissionManager::resetControls() {
  // Nothing held may stay latched across a camera cut or a state change.
  if (auto* p = fps_player.get())
    if (auto* input = p->getComponent<InputControl>()) input->resetAllControls();
}

}  // namespace game

OUTPOST_COMPONENT(game::MissionManager)

// The autoplay player's hands in a mission: one finger on the on-screen stick, one dragging in
// a look area, one on the fire control, one on the sights, taps on the next-weapon and use buttons. It picks a target from
// what the world shows (soldiers alive, the goal marker, the villain), walks there over the
// navigation mesh, turns to it and fires. How far a drag turns the view is not known in advance:
// the pilot learns it from how the view answers its own drags, as a person gets used to a phone.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
namespace game {
class MissionManager;
}

namespace outpost::app {

class AutoplayPilot {
 public:
  AutoplayPilot(engine::Engine& engine, uint32_t seed);

  // A new scene: no finger is down any more, nothing learnt about the scene is kept.
  void reset();
  // Lifts every finger that is down (screens, cut-scenes).
  void releaseAll();
  // Careless: walks into the open without shooting back (to be brought down once).
  void setCareless(bool careless) { careless_ = careless; }
  // One frame of play while the mission is Playing.
  void play(game::MissionManager& mission);

 private:
  struct Finger {
    int id;
    bool down = false;
    glm::vec2 pos{0};
  };
  struct Target {
    engine::SceneObject* root = nullptr;
    glm::vec3 aim{0};  // where to shoot
    float distance = 0;
    bool visible = false;
  };

  void press(Finger& f, glm::vec2 at);
  void move(Finger& f, glm::vec2 to);
  void lift(Finger& f);

  void gatherTargets(game::MissionManager& mission, glm::vec3 eye);
  // The nearest soldier still waiting to come out, into hidden_.
  bool findHidden(game::MissionManager& mission);
  // The nearest alarm volume still armed (a trigger that brings soldiers out), into hidden_.
  bool findAlarm();
  [[nodiscard]] bool lineOfSight(glm::vec3 eye, glm::vec3 point, const engine::SceneObject* root) const;
  // Drags the look finger towards yaw/pitch (degrees); returns the remaining error in degrees.
  glm::vec2 lookTowards(float yaw, float pitch);
  void learnLook();
  // Walks towards `goal` over the navigation mesh; false when there is no way (or it is reached).
  bool walkTo(glm::vec3 goal, float arriveWithin, bool faceTheWay);
  void stopWalking();
  void holdFire(bool fire);
  void holdZoom(bool zoom);
  void takePickup();
  [[nodiscard]] bool lowOnRounds(game::MissionManager& mission) const;
  // The nearest pickup within a short walk, into hidden_.
  bool findPickup();
  void chooseWeapon(game::MissionManager& mission);

  engine::Engine& engine_;
  std::mt19937 rng_;
  bool careless_ = false;
  bool trace_ = false;

  engine::SceneObject* player_ = nullptr;  // this frame's player object
  Finger stick_{0}, look_{1}, fire_{2}, tap_{3}, zoom_{4}, use_{5};
  bool liftedLook_ = false;  // the look finger was lifted to land again at the area's centre

  // The view this frame and the last one, and what the last drag was.
  glm::vec3 eye_{0};
  glm::vec3 feet_{0};
  float yaw_ = 0, pitch_ = 0;
  float lastYaw_ = 0, lastPitch_ = 0;
  glm::vec2 lastDrag_{0};
  bool haveLast_ = false;
  // Learnt: pixels of drag per degree of turn (signed), from decaying sums of what was seen.
  float dragYawSum_ = 50, turnYawSum_ = 10;
  float dragPitchSum_ = 50, turnPitchSum_ = 10;

  std::vector<Target> targets_;
  glm::vec3 hidden_{0};
  std::vector<glm::vec3> path_;
  glm::vec3 pathGoal_{1e9f};
  double pathTime_ = -1;
  glm::vec3 progressAt_{0};
  double progressTime_ = 0;
  double unstickUntil_ = 0;
  glm::vec2 unstickDir_{0};

  double nextTap_ = 0;
  double fireSince_ = -1;
};

}  // namespace outpost::app

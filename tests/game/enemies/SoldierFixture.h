// The one-soldier yard (tests/fixtures/enemies/Soldier.yaml) in a test world, with the handles
// the soldier tests read.
#pragma once

#include "support/World.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRightLeftMover.h"
#include "game/mission/MissionManager.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string readEnemyFixture(const std::string& relative) {
  std::ifstream in(std::string(OUTPOST_FIXTURES_DIR) + "/enemies/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct SoldierWorld {
  using State = game::Enemy::currentState;
  using Anim = game::SoldierAnimation::soldierAnimation;

  World w;

  // `tweak` runs after the scene is created and before the first frame (before any start step).
  explicit SoldierWorld(const std::function<void(SoldierWorld&)>& tweak = {}) {
    EXPECT_TRUE(w.load(readEnemyFixture("Soldier.yaml"), "Yard"));
    if (tweak) tweak(*this);
  }

  // Objects by path, inactive ones included.
  engine::SceneObject& obj(std::string_view path) const {
    const auto slash = path.find('/');
    for (auto& o : w.eng.objects())
      if (!o->parent() && o->name == path.substr(0, slash)) {
        if (slash == std::string_view::npos) return *o;
        if (auto* c = o->findChild(path.substr(slash + 1))) return *c;
      }
    ADD_FAILURE() << "no object " << path;
    return *w.eng.objects().front();
  }
  game::Enemy& enemy() const { return *obj("Soldier").getComponent<game::Enemy>(); }
  game::MissionManager& mission() const { return *obj("Mission").getComponent<game::MissionManager>(); }
  engine::NavMeshAgent& agent() const { return *obj("Soldier").getComponent<engine::NavMeshAgent>(); }
  Anim anim() const { return obj("Soldier/Body").getComponent<game::SoldierAnimation>()->soldierCurrentAnimationState; }
  int animatorValue() const { return obj("Soldier/Body").getComponent<engine::Animator>()->getInteger("currentState"); }
  State state() const { return enemy().enemyCurrentState; }
  glm::vec3 soldierAt() const { return obj("Soldier").transform.position(); }
  std::uint64_t rays() { return engine::Physics::of(w.eng).world().raycastCount(); }

  // A solid box (a wall, a crate) at a world position.
  engine::SceneObject& box(const std::string& name, glm::vec3 at, glm::vec3 size) {
    engine::SceneObject& o = w.eng.createObject(name);
    o.transform.setLocalPosition(at);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
  }
  void movePlayer(glm::vec3 to) { obj("Player").transform.setLocalPosition(to); }

  // Runs until `done` holds, at most `limit` seconds; false if it never did.
  template <class F>
  bool until(F done, double limit = 20) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (done()) return true;
      w.frames(1);
    }
    return done();
  }
};

}  // namespace testing_support

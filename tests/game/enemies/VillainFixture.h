// The villain fight fixture (tests/fixtures/villains): the three villain templates of
// assets/templates/villains.yaml in a small scene, with the handles the villain tests read.
#pragma once

#include "support/World.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/Villain2_AI.h"
#include "game/enemies/Villain3_AI.h"
#include "game/enemies/VillainAI.h"
#include "game/mission/MissionManager.h"

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// A file that can't be opened gives an empty string here and no error, so a wrong path shows up
// later, in the caller's checks.
inline std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct VillainFight {
  World w;

  // The order matters: the sound setting is stored before the scene exists, so that it is in place
  // for whatever reads it on the way up, and the templates are registered before the scene that
  // places them.
  explicit VillainFight(int gameSound = 1) {
    w.prefs().setInt("GameSound", gameSound);
    std::vector<std::string> faults;
    EXPECT_TRUE(w.eng.scenes().addTemplates(readText(std::string(OUTPOST_ASSETS_DIR) + "/templates/villains.yaml"), faults));
    for (auto& f : faults) ADD_FAILURE() << f;
    EXPECT_TRUE(w.load(readText(std::string(OUTPOST_FIXTURES_DIR) + "/villains/VillainFight.yaml"), "VillainFight"));
  }

  // These accessors dereference the lookup unchecked, so the object has to exist and be findable
  // when they are called.
  game::MissionManager& mission() const { return *w.get<game::MissionManager>("Mission"); }
  game::VillainAI& hacker() const { return *w.get<game::VillainAI>("Hacker"); }
  game::Villain2_AI& warrior() const { return *w.get<game::Villain2_AI>("Warrior"); }
  game::Villain3_AI& steel() const { return *w.get<game::Villain3_AI>("Steel"); }
  game::VillainBase& villain(const std::string& name) const { return *w.get<game::VillainBase>(name); }
  engine::SceneObject& obj(const std::string& name) const { return *w.find(name); }
  // Inactive objects included.
  engine::SceneObject* child(const std::string& villain, const std::string& path) const {
    return w.find(villain)->findChild(path);
  }
  float healthBar(const std::string& villain) const {
    return child(villain, "HealthBar/Frame/Fill")->getComponent<engine::Image>()->fillAmount;
  }
  // The villain's animation state, as its controller holds it.
  int animation(const std::string& villain) const {
    // The controllers are tried in turn, and Steel's is taken for granted when the other two are
    // absent. The number has meaning just within one villain: 3 is Steel's death, but not the
    // Hacker's.
    auto* body = child(villain, "Body");
    if (auto* a = body->getComponent<game::HackerAnimation>()) return static_cast<int>(a->hackerCurrentAnimationState);
    if (auto* a = body->getComponent<game::WarriorAnimation>()) return static_cast<int>(a->warriorCurrentAnimationState);
    return static_cast<int>(body->getComponent<game::SteelAnimation>()->steelCurrentAnimationState);
  }
  // These are raw hits, sent as the message a shot would cause. The Warrior counts every second
  // one and Steel every third, so callers multiply. No frame runs in between.
  void hit(const std::string& villain, int times = 1) {
    for (int i = 0; i < times; ++i) w.find(villain)->sendMessage("onHit");
  }
  double now() const { return w.eng.time.time; }
};

}  // namespace testing_support

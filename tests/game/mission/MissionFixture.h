// The mission fixture (tests/fixtures/mission) in a test world, with the handles the mission
// tests read: the controller, the player, the groups and the stand-in soldiers.
#pragma once

#include "support/World.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/mission/MissionManager.h"
#include "game/player/InputControl.h"
#include "kits/fps/FPSPlayer.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string readFixture(const std::string& relative) {
  std::ifstream in(std::string(OUTPOST_FIXTURES_DIR) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct MissionWorld {
  using State = game::MissionManager::MissionState;

  World w;

  // Loads the fixture; `tweak` may change fields before the first frame (before any start step),
  // `beforeLoad` runs before the scene is created.
  explicit MissionWorld(const std::function<void(MissionWorld&)>& tweak = {},
                        const std::function<void(World&)>& beforeLoad = {}) {
    if (beforeLoad) beforeLoad(w);
    w.add(readFixture("mission/scenes/Menu.yaml"), "2_Menu");
    EXPECT_TRUE(w.load(readFixture("mission/scenes/MissionFixture.yaml"), "MissionFixture"));
    if (tweak) tweak(*this);
  }

  game::MissionManager& mission() const { return *w.get<game::MissionManager>("Mission"); }
  engine::SceneObject& obj(std::string_view path) const {
    // Inactive objects included: the groups are switched off most of the time.
    for (auto& o : w.eng.objects())
      if (!o->parent() && o->name == path.substr(0, path.find('/'))) {
        if (path.find('/') == std::string_view::npos) return *o;
        if (auto* c = o->findChild(path.substr(path.find('/') + 1))) return *c;
      }
    ADD_FAILURE() << "no object " << path;
    return *w.eng.objects().front();
  }
  bool on(std::string_view path) const { return obj(path).activeInHierarchy(); }
  kits::fps::FPSPlayer& player() const { return *obj("FPSController/Player").getComponent<kits::fps::FPSPlayer>(); }
  game::InputControl& input() const { return *obj("FPSController/Player").getComponent<game::InputControl>(); }
  State state() const { return mission().CurrentMissionState; }

  void escape() {
    w.eng.input().setKey("Escape", true);
    w.frames(1);
    w.eng.input().setKey("Escape", false);
    w.frames(1);
  }
  void kill(int soldier) { obj("Soldiers/Soldier" + std::to_string(soldier)).getComponent<engine::Button>()->press(); }
  // Past the entry cut-scene (6 s) into play.
  void play() {
    w.seconds(6.1);
    EXPECT_EQ(state(), State::Playing);
  }
  // Runs until `done` holds, at most `limit` seconds of real time; false if it never did.
  template <class F>
  bool until(F done, double limit = 30) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (done()) return true;
      w.frames(1);
    }
    return done();
  }
  // Lines of the log from `first` on that are one of `wanted`, in order (the flow's trace).
  std::vector<std::string> trace(std::initializer_list<std::string_view> wanted, size_t first = 0) const {
    std::vector<std::string> out;
    for (size_t i = first; i < w.log.lines.size(); ++i)
      for (auto x : wanted)
        if (w.log.lines[i] == x) out.push_back(w.log.lines[i]);
    return out;
  }
};

// The host call lines and the mission's own state lines.
inline const std::initializer_list<std::string_view> kFlowLines = {
    "host: chaping()", "进入", "菜单", "暂停", "失败", "成功", "关闭", "Game Paused", "Game Resumed",
    "Mission Completed", "Mission Failed", "REDUCE PLAYER HEALTH", "Player Revived!"};

}  // namespace testing_support

/*
 * Each probe, when it starts, adds the time of its shot and its parent's name to one list that
 * outlives every test's world, so a test must clear it before counting.
 */
#include "FlashProbe.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace testing_support {

std::vector<std::pair<double, std::string>>& flashesSeen() {
  static std::vector<std::pair<double, std::string>> seen;
  return seen;
}

}  // namespace testing_support

namespace {
struct FlashProbe : engine::Component {
  static void describe(engine::ClassBuilder<FlashProbe>&) {}
  void start() override {
    // An object without a parent is recorded with an empty name.
    testing_support::flashesSeen().emplace_back(engine().time.time - engine().time.deltaTime,
                                                object().parent() ? object().parent()->name : "");
  }
};
OUTPOST_COMPONENT(FlashProbe)
}  // namespace

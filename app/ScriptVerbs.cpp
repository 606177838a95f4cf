#include "app/ScriptVerbs.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "kits/adnetworks/Simulation.h"

namespace outpost::app {

void registerScriptVerbs() {
  static const bool done = [] {
    engine::registerInputVerb("scene", 1, [](engine::Engine& e, const std::vector<std::string>& a) {
      // At normal speed, as the game's own way into a scene would leave it (mission selection
      // sets it); a scene left with time standing still would otherwise keep it standing.
      e.time.timeScale = 1;
      try {
        e.scenes().loadScene(a[0]);
      } catch (const std::exception& err) {
        engine::log::error(err.what());  // an unknown name is one log line, and the scene stays
      }
    });
    using adnetworks::Simulation;
    engine::registerInputVerb("ads", 1, [](engine::Engine& e, const std::vector<std::string>& a) {
      e.service<Simulation>().applyPreset(a[0]);  // an unknown preset is one log line
    });
    engine::registerInputVerb("adclose", 0,
                              [](engine::Engine& e, const std::vector<std::string>&) { e.service<Simulation>().closeTop(); });
    engine::registerInputVerb("adclick", 0,
                              [](engine::Engine& e, const std::vector<std::string>&) { e.service<Simulation>().clickTop(); });
    return true;
  }();
  (void)done;
}

}  // namespace outpost::app

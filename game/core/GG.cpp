/*
 * Two methods registered by name: gg() passes "chaping" to the Android bridge and logs, and hh()
 * loads the scene at index 1.
 */
#include "game/core/GG.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/core/CallAndroidUtil.h"

namespace game {

void GG::describe(engine::ClassBuilder<GG>& c) { c.method("gg", &GG::gg).method("hh", &GG::hh); }

void GG::gg() {
  CallAndroidUtil::GetInstance().CallAndroid("chaping");
  engine::log::info("111");
}

void GG::hh() { engine().scenes().loadScene(1); }

}  // namespace game

OUTPOST_COMPONENT(game::GG)

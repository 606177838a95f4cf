#include "game/mission/Gamplay.h"

#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "game/core/StoredKeys.h"

#include <charconv>

namespace game {

void Gamplay::describe(engine::ClassBuilder<Gamplay>& c) {
  c.field("time", &Gamplay::time).field("timetxt", &Gamplay::timetxt);
}

void Gamplay::start() { time = 60; }

void Gamplay::update() {
  time -= engine().time.deltaTime;
  if (auto* t = timetxt.get()) {
    // The shortest decimal text that reads back as the same float.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, time);
    t->text.assign(buf, res.ptr);
  }
  if (time <= 1) keys::IsGameOver.write(1);
}

}  // namespace game

OUTPOST_COMPONENT(game::Gamplay)

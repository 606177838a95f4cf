/*
 * Compares, every frame, whether music is wanted with whether the source is playing, and acts only
 * on a difference. Nothing happens while the source or the mission is missing.
 */
#include "game/core/MissionMusic.h"

#include "engine/scene/SceneObject.h"
#include "game/core/StoredKeys.h"
#include "game/mission/MissionManager.h"

namespace game {

void MissionMusic::describe(engine::ClassBuilder<MissionMusic>& c) { c.field("mission", &MissionMusic::mission); }

void MissionMusic::start() { source_ = getComponent<engine::AudioSource>(); }

void MissionMusic::update() {
  engine::AudioSource* s = source_.get();
  const MissionManager* m = mission.get();
  if (!s || !m) return;
  const bool want = keys::GameMusic.isOn() && m->CurrentMissionState == MissionManager::MissionState::Playing;
  // play() is called once only; after that unPause() resumes the track, since another play() would
  // start it from the beginning.
  if (want && !started_) {
    s->play();
    started_ = true;
  } else if (want && !s->isPlaying()) {
    s->unPause();
  } else if (!want && s->isPlaying()) {
    s->pause();
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::MissionMusic)

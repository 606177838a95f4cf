// The one menu music player of the run. It survives scene loads (a scene that carries it and is
// loaded again brings a copy, which removes itself), fades in on the menu scenes and while the
// game is paused, fades out during missions, and pauses or resumes with "GameMusic" within a
// frame of the switch.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace game {

class MenuMusic : public engine::Component {
 public:
  float maxVolume = 1;                       // volume reached on the menu scenes
  engine::Ref<engine::AudioSource> mSource;  // plays the music (scene data)

  static void describe(engine::ClassBuilder<MenuMusic>& c);
  void awake() override;
  void update() override;

 private:
  static engine::Ref<MenuMusic> instance;  // the live player; null once it is destroyed
};

}  // namespace game

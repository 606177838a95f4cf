// A mission's own music: it plays while the mission is being played and the music switch
// ("GameMusic") is on, and waits, paused where it was, through cut-scenes, the pause and the end
// screens. The menu's music (MenuMusic) fades out in missions; this takes over.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace game {

class MissionManager;

class MissionMusic : public engine::Component {
 public:
  engine::Ref<MissionManager> mission;  // scene data: whose state it follows
  static void describe(engine::ClassBuilder<MissionMusic>& c);
  void start() override;
  void update() override;

 private:
  engine::Ref<engine::AudioSource> source_;  // on its own object
  bool started_ = false;
};

}  // namespace game

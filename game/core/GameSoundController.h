// Silences or restores a scene's audio source by the sound setting "GameSound": once when
// created (switching the source off or on too), and in EveryTime mode its volume every frame.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace game {

class GameSoundController : public engine::Component {
 public:
  enum class processingTime : int { StartOnly = 0, EveryTime = 1 };

  engine::Ref<engine::AudioSource> Source;  // the source on this object, taken when created
  processingTime CheckForMusicAt = processingTime::StartOnly;
  float maxVolume = 1;                      // volume while sound is on

  static void describe(engine::ClassBuilder<GameSoundController>& c);
  void awake() override;
  void update() override;
};

}  // namespace game

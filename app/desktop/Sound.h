// The game's sounds through SDL audio, made in code: every clip name gets a generated sound
// whose kind follows the words in the name (shots, clicks, hits, reloads, a music loop...).
// The audio record the engine keeps (the same one headless runs produce) says what starts,
// pauses and stops; looping sources keep playing and follow their source's volume. Without an
// audio device the game plays silent, with one log line.
#pragma once

#include "engine/scene/Handle.h"

#include <SDL_audio.h>

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class AudioSource;
}

namespace outpost::desktop {

inline constexpr int kSampleRate = 44100;

// The samples (mono, -1..1) of the generated sound for a clip name; `loops` for music. The
// same name always gives the same sound.
[[nodiscard]] std::vector<float> synthesizeClip(std::string_view name, bool& loops);

// How loud a sound at `source` is in each ear of a listener at `listener` whose right is `right`.
struct StereoGain {
  float left = 1, right = 1;
};
[[nodiscard]] StereoGain spatialGain(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source);

class Sound {
 public:
  Sound();
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // After each frame: what the frame started, paused, resumed and stopped.
  void update(engine::Engine& eng);
  [[nodiscard]] bool silent() const { return device_ == 0; }

 private:
  struct Clip {
    std::string name;
    std::vector<float> samples;
    bool music = false;
  };
  // Read by the audio thread under the device lock.
  struct Voice {
    const Clip* clip = nullptr;
    size_t pos = 0;
    float volume = 0;
    bool loop = false;
    bool paused = false;
    StereoGain ears;  // placement in space; both 1 for sounds without a place
  };
  // The main thread's side of a voice: which source owns it.
  struct Owner {
    std::string source;  // object name; "" for one-shots
    engine::Ref<engine::AudioSource> ref;
    bool placed = false;  // follows its source's position (a spatial looping source)
  };
  static void callback(void* self, Uint8* stream, int len);
  void mix(float* out, int frames);
  const Clip& clip(const std::string& name);
  int voiceOf(const std::string& source) const;
  int freeVoice();
  engine::AudioSource* sourceNamed(engine::Engine& eng, const std::string& name, const std::string* clip);
  [[nodiscard]] StereoGain place(const glm::vec3& at) const { return spatialGain(listener_, listenerRight_, at); }

  SDL_AudioDeviceID device_ = 0;
  float effectsGain_ = 1, musicGain_ = 1;  // the player's volumes, under the device lock
  glm::vec3 listener_{0}, listenerRight_{1, 0, 0};  // the main camera this frame
  bool initialized_ = false;  // the audio subsystem is ours to shut
  std::vector<std::unique_ptr<Clip>> clips_;
  std::array<Voice, 32> voices_{};
  std::array<Owner, 32> owners_{};
  size_t seen_ = 0;  // audio record events already handled
  std::vector<engine::AudioSource*> sources_;
};

}  // namespace outpost::desktop

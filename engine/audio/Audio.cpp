/*
 * Keeps the play state of audio sources and writes each change to the engine's AudioRecord instead
 * of producing sound here. Play, pause, resume and stop update the source's flags and clock, then
 * add an event with the frame, object name, clip and volume. One-shots and clips played at a point
 * only add an event and leave the source's state alone.
 */
#include "engine/audio/Audio.h"

#include "engine/scene/Engine.h"

#include <algorithm>

namespace engine {

void AudioRecord::add(AudioEvent e) {
  // Dropping half the limit at once, 50000 events by default, keeps the costly shift of the vector
  // rare.
  if (events_.size() >= limit) events_.erase(events_.begin(), events_.begin() + static_cast<long>(limit / 2));
  events_.push_back(std::move(e));
}

int AudioRecord::playCount(std::string_view clip) const {
  int n = 0;
  // Resume is not counted, as it continues an earlier start.
  for (auto& e : events_)
    if (e.clip == clip && (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot ||
                           e.kind == AudioEvent::Kind::AtPoint))
      ++n;
  return n;
}

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatial", &AudioSource::spatial);
}

void AudioSource::engineAwake() { volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::engineEnable() {
  if (playOnAwake) play();
}

void AudioSource::engineDisable() { stop(); }

void AudioSource::setVolume(float v) { volume = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::play() {
  playing_ = true;
  paused_ = false;
  playedBefore_ = 0;
  startedAt_ = engine().time.unscaledTime;
  engine().audio().add({AudioEvent::Kind::Play, engine().time.frameCount, object().name, clip, volume});
}

void AudioSource::stop() {
  // An idle source records no Stop, so disabling one that never played leaves no trace.
  if (!playing_ && !paused_) return;
  playing_ = paused_ = false;
  playedBefore_ = 0;
  engine().audio().add({AudioEvent::Kind::Stop, engine().time.frameCount, object().name, clip, volume});
}

void AudioSource::pause() {
  if (!playing_) return;
  // Banks the seconds of this stretch before the clock stops; unPause() then begins a new stretch.
  playedBefore_ += engine().time.unscaledTime - startedAt_;
  playing_ = false;
  paused_ = true;
  engine().audio().add({AudioEvent::Kind::Pause, engine().time.frameCount, object().name, clip, volume});
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  startedAt_ = engine().time.unscaledTime;
  engine().audio().add({AudioEvent::Kind::Resume, engine().time.frameCount, object().name, clip, volume});
}

float AudioSource::time() const {
  double t = playedBefore_;
  // Played at 10, paused at 12 and resumed at 20, a source gives 2 + (21 - 20) = 3 at 21.
  if (playing_) t += engine().time.unscaledTime - startedAt_;
  return static_cast<float>(t);
}

void AudioSource::playOneShot(const std::string& c, float volumeScale) {
  // The product is clamped, not the scale: volume 0.5 with scale 3 gives 1.
  engine().audio().add({AudioEvent::Kind::OneShot, engine().time.frameCount, object().name, c,
                        std::clamp(volume * volumeScale, 0.0f, 1.0f)});
}

void AudioSource::playClipAtPoint(Engine& engine, const std::string& clip, glm::vec3 position, float volume) {
  engine.audio().add({AudioEvent::Kind::AtPoint, engine.time.frameCount, "", clip, std::clamp(volume, 0.0f, 1.0f), position});
}

OUTPOST_COMPONENT(AudioSource)

}  // namespace engine

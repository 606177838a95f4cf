// Audio sources. Headless runs record what plays (tests read the record); the desktop window
// plays the same events.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class Engine;

struct AudioEvent {
  enum class Kind { Play, OneShot, AtPoint, Pause, Resume, Stop };
  Kind kind;
  int frame;
  std::string source;  // object name ("" for clips played at a point)
  std::string clip;
  float volume;        // the effective volume (source volume x scale)
  glm::vec3 position{0};
};

class AudioRecord {
 public:
  void add(AudioEvent e);
  [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
  // How many times `clip` was started (by any kind of play) so far.
  [[nodiscard]] int playCount(std::string_view clip) const;
  void clear() { events_.clear(); }
  size_t limit = 100000;  // oldest events are dropped past this, so long runs stay bounded

 private:
  std::vector<AudioEvent> events_;
};

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;     // the platform clamps it to 0..1
  bool loop = false;
  bool playOnAwake = false;
  bool spatial = true;  // false: two-dimensional
  static void describe(ClassBuilder<AudioSource>& c);

  void play();
  void stop();
  void pause();       // keeps the position
  void unPause();     // resumes from the same point
  void playOneShot(const std::string& clip, float volumeScale = 1);
  void setVolume(float v);
  [[nodiscard]] bool isPlaying() const { return playing_; }
  // Seconds played since the last play(), not counting pauses.
  [[nodiscard]] float time() const;
  // Plays `clip` once at a world position (a source made for the purpose).
  static void playClipAtPoint(Engine& engine, const std::string& clip, glm::vec3 position, float volume = 1);

 private:
  // A source sounds only while it is enabled on an active object: play-on-awake starts it each
  // time it becomes so, and switching it or its object off stops it.
  void engineAwake() override;  // the volume's range
  void engineEnable() override;
  void engineDisable() override;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;   // unscaled time of play()/unPause()
  double playedBefore_ = 0;
};

}  // namespace engine

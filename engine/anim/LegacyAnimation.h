// Legacy animation: a set of named clips, each with a length, played one at a time by name
// (camera moves and other scripted motion). Clips and their events are scene data:
//
//   - type: LegacyAnimation
//     clips: ["Orbit: 3", "Dolly: 2.5", "Hover: 1 loop"]   # name: seconds [loop]
//     clip: Orbit                                          # played when enabled, if playAutomatically
//     events: ["Orbit @ 2.9: playRandomAnimation"]         # clip @ seconds: method
//
// An event sends the named message `method` to the animation's own object when the playing clip
// passes that time (each lap of a looping clip). Headless runs keep the clip and its time; the
// desktop front end poses the object from them.
#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LegacyAnimation : public Component {
 public:
  std::vector<std::string> clips;   // "name: seconds" or "name: seconds loop"
  std::string clip;                 // the default clip
  bool playAutomatically = true;    // play the default clip whenever enabled
  std::vector<std::string> events;  // "clip @ seconds: method"
  float speed = 1;                  // playback speed, in game time

  static void describe(ClassBuilder<LegacyAnimation>& c);
  void update() override;

  // Starts `name` from its beginning, replacing what played. False (one log line) if unknown.
  bool play(std::string_view name);
  bool play();  // the default clip
  void stop();
  [[nodiscard]] bool isPlaying() const { return current_ >= 0; }
  [[nodiscard]] bool isPlaying(std::string_view name) const;
  [[nodiscard]] bool hasClip(std::string_view name) const { return findClip(name) >= 0; }
  // Name of the playing clip ("" when stopped).
  [[nodiscard]] std::string_view playingClip() const;
  // Seconds into the playing clip.
  [[nodiscard]] float clipTime() const { return time_; }
  [[nodiscard]] float clipLength(std::string_view name) const;
  // Clips started since creation (tests read it).
  [[nodiscard]] int playCount() const { return playCount_; }

 private:
  void engineAwake() override;
  void engineEnable() override;
  struct Clip {
    std::string name;
    float length = 0;
    bool loop = false;
  };
  struct Event {
    int clip;
    float time;
    std::string method;
  };
  void playByName(const std::string& name) { play(name); }  // for controls and messages
  void build();
  [[nodiscard]] int findClip(std::string_view name) const;
  // Sends the playing clip's events with a time in (from, to], or [from, to] for a fresh start.
  void fireEvents(int run, float from, float to, bool includeFrom);
  static constexpr int kMaxLapsPerFrame = 64;  // a very short looping clip cannot stall a frame

  std::vector<Clip> clips_;
  std::vector<Event> events_;
  bool built_ = false;
  int current_ = -1;
  float time_ = 0;
  bool fresh_ = false;  // events at the clip's start are still due
  int playCount_ = 0;
};

}  // namespace engine

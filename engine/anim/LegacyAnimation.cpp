/*
 * Parses clip and event texts into tables once, then plays one clip at a time and sends messages
 * as its time passes the events. build() fills the tables on the first awake or play; play()
 * selects a clip and rewinds, and update() advances the time and hands each stretch of it to
 * fireEvents(). A message may call play() or stop() in the middle of an update, so playCount_
 * doubles as a run number that shows whether the clip was restarted or replaced. Entries that do
 * not parse are logged and left out.
 */
#include "engine/anim/LegacyAnimation.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

void LegacyAnimation::describe(ClassBuilder<LegacyAnimation>& c) {
  c.field("clips", &LegacyAnimation::clips)
      .field("clip", &LegacyAnimation::clip)
      .field("playAutomatically", &LegacyAnimation::playAutomatically)
      .field("events", &LegacyAnimation::events)
      .field("speed", &LegacyAnimation::speed);
  c.method("play", &LegacyAnimation::playByName).method("stop", &LegacyAnimation::stop);
}
OUTPOST_COMPONENT(LegacyAnimation)

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool parseSeconds(std::string_view s, float& out) {
  s = trim(s);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up, so "2.5s" is refused, as are negative numbers and NaN.
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}
}  // namespace

void LegacyAnimation::engineAwake() { build(); }

void LegacyAnimation::build() {
  // play() also calls this, so a clip can be started before the component has awoken. Later
  // changes to the public lists have no effect.
  if (built_) return;
  built_ = true;
  auto fault = [&](const std::string& entry, const char* what) {
    log::warning("LegacyAnimation on '" + object().name + "': '" + entry + "': " + what);
  };
  clips_.reserve(clips.size());
  for (const std::string& text : clips) {
    const std::string_view s = text;
    const auto colon = s.find(':');
    if (colon == std::string_view::npos) {
      fault(text, "expected 'name: seconds' or 'name: seconds loop'");
      continue;
    }
    Clip c;
    c.name = std::string(trim(s.substr(0, colon)));
    std::string_view rest = trim(s.substr(colon + 1));
    // "Hover: 1 loop" leaves "1 loop" here; cutting the last four characters and trimming gives
    // "1", which is the length.
    if (rest.size() >= 4 && rest.substr(rest.size() - 4) == "loop") {
      c.loop = true;
      rest = trim(rest.substr(0, rest.size() - 4));
    }
    if (c.name.empty() || !parseSeconds(rest, c.length)) {
      fault(text, "expected 'name: seconds' or 'name: seconds loop' with a length of 0 or more");
      continue;
    }
    // The first clip of a name wins. findClip() sees only the clips accepted so far.
    if (findClip(c.name) >= 0) {
      fault(text, "a clip of that name is already listed");
      continue;
    }
    clips_.push_back(std::move(c));
  }
  events_.reserve(events.size());
  for (const std::string& text : events) {
    const std::string_view s = text;
    const auto at = s.find('@');
    // The colon is searched from the '@' on: "Orbit @ 2.9: playRandomAnimation" splits into
    // "Orbit", "2.9" and "playRandomAnimation".
    const auto colon = s.find(':', at == std::string_view::npos ? 0 : at);
    if (at == std::string_view::npos || colon == std::string_view::npos) {
      fault(text, "expected 'clip @ seconds: method'");
      continue;
    }
    Event e;
    // Events keep the clip's index, so the clips must be parsed first and clips_ must not be
    // reordered afterwards.
    e.clip = findClip(trim(s.substr(0, at)));
    e.method = std::string(trim(s.substr(colon + 1)));
    if (e.clip < 0) {
      fault(text, "no clip of that name");
      continue;
    }
    if (e.method.empty() || !parseSeconds(s.substr(at + 1, colon - at - 1), e.time)) {
      fault(text, "expected 'clip @ seconds: method'");
      continue;
    }
    events_.push_back(std::move(e));
  }
}

void LegacyAnimation::engineEnable() {
  if (playAutomatically && !clip.empty()) play(clip);
}

int LegacyAnimation::findClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool LegacyAnimation::play(std::string_view name) {
  build();
  const int i = findClip(name);
  if (i < 0) {
    log::warning("LegacyAnimation on '" + object().name + "': no clip '" + std::string(name) + "'");
    return false;
  }
  current_ = i;
  time_ = 0;
  // Lets the next update() include events at time 0, which the open lower bound would otherwise
  // skip.
  fresh_ = true;
  ++playCount_;
  return true;
}

bool LegacyAnimation::play() { return play(clip); }

void LegacyAnimation::stop() {
  current_ = -1;
  time_ = 0;
}

bool LegacyAnimation::isPlaying(std::string_view name) const {
  return current_ >= 0 && clips_[static_cast<size_t>(current_)].name == name;
}

std::string_view LegacyAnimation::playingClip() const {
  return current_ >= 0 ? std::string_view(clips_[static_cast<size_t>(current_)].name) : std::string_view();
}

float LegacyAnimation::clipLength(std::string_view name) const {
  const int i = findClip(name);
  return i >= 0 ? clips_[static_cast<size_t>(i)].length : 0;
}

void LegacyAnimation::update() {
  if (current_ < 0) return;
  const Clip& c = clips_[static_cast<size_t>(current_)];
  const int run = playCount_;  // an event may start another clip (or this one again)
  float from = time_;
  float remaining = engine().time.deltaTime * speed;
  bool fresh = fresh_;
  fresh_ = false;
  // A looping clip of length 0 is played once like a plain one, since its laps would use up no
  // time.
  if (!c.loop || c.length <= 0) {
    const float to = std::min(from + remaining, c.length);
    time_ = to;
    fireEvents(run, from, to, fresh);
    // If an event started a clip, even this same one, the run number differs and the new run must
    // not be stopped.
    if (to >= c.length && playCount_ == run) stop();
    return;
  }
  // A looping clip: the events of every lap passed this frame (a lap's end and the next lap's
  // start both count).
  for (int lap = 0; lap < kMaxLapsPerFrame; ++lap) {
    // With length 1, time 0.75 and 0.5 to go, the first lap fires (0.75, 1], then 0.25 is left and
    // the second fires [0, 0.25].
    const float to = from + remaining;
    if (to < c.length) {
      time_ = to;
      fireEvents(run, from, to, fresh);
      return;
    }
    time_ = c.length;
    fireEvents(run, from, c.length, fresh);
    if (playCount_ != run) return;
    remaining = to - c.length;
    from = 0;
    fresh = true;
  }
  // Reached after kMaxLapsPerFrame full laps in one update: the time still left over is dropped.
  time_ = 0;
}

void LegacyAnimation::fireEvents(int run, float from, float to, bool includeFrom) {
  for (const Event& e : events_) {
    // Checked before every event, because the previous message may have stopped or restarted the
    // clip.
    if (playCount_ != run || current_ < 0) return;
    if (e.clip != current_) continue;
    // The lower bound is open so that an event at 0.5 fires in the update that ends at 0.5 and not
    // again in the one that starts there.
    if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) object().sendMessage(e.method);
  }
}

}  // namespace engine

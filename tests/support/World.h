// A small world for tests: an engine with in-memory settings, a recording host, a captured
// log, and scenes given as YAML text.
#pragma once

#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "kits/adnetworks/EngineHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Collects every log line while it lives.
class LogCapture {
 public:
  LogCapture() {
    id_ = engine::log::addSink([this](engine::LogLevel level, std::string_view text) {
      lines.emplace_back(text);
      levels.push_back(level);
    });
  }
  ~LogCapture() { engine::log::removeSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] bool has(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l == text; });
  }
  [[nodiscard]] bool hasSubstring(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(text) != std::string::npos; });
  }
  [[nodiscard]] int count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l == text; }));
  }
  [[nodiscard]] int errors() const {
    return static_cast<int>(std::count(levels.begin(), levels.end(), engine::LogLevel::Error));
  }
  void clear() { lines.clear(); levels.clear(); }

  std::vector<std::string> lines;
  std::vector<engine::LogLevel> levels;

 private:
  int id_ = 0;
};

class World {
 public:
  // The engine starts clean by itself: settings in memory, fresh simulated ad networks, no ad
  // manager, controls unlocked. The host bridge is the process's, so it is set here.
  explicit World(engine::EngineConfig cfg = {}) : eng(std::move(cfg)) {
    engine::setHost(engine::makeRecordingHost());
    adnetworks::attachToEngine(eng);  // the networks' callbacks arrive between frames, as in the game
  }
  ~World() { engine::setHost(nullptr); }

  // Adds a scene from YAML text and switches to it at once; fails the test on faults.
  bool load(const std::string& yaml, const std::string& name = "Test") {
    std::vector<std::string> faults;
    if (!eng.scenes().addScene(name, yaml, faults)) {
      for (auto& f : faults) ADD_FAILURE() << f;
      return false;
    }
    return eng.scenes().switchTo(name);
  }
  // Adds a scene without switching (for loads by name).
  bool add(const std::string& yaml, const std::string& name) {
    std::vector<std::string> faults;
    const bool ok = eng.scenes().addScene(name, yaml, faults);
    for (auto& f : faults) ADD_FAILURE() << f;
    return ok;
  }
  // Switches to a scene of the game's own build list (read once); fails the test if it cannot.
  bool startScene(const std::string& name) {
    std::string error;
    if (!campaignLoaded_ && !(campaignLoaded_ = eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error))) {
      ADD_FAILURE() << error;
      return false;
    }
    return eng.scenes().switchTo(name);
  }
  void frames(int n) { eng.run(n); }
  void seconds(double s) { eng.run(static_cast<int>(std::lround(s / eng.frameTime()))); }
  [[nodiscard]] engine::SceneObject* find(std::string_view path) const { return eng.find(path); }
  template <class T>
  T* get(std::string_view path) const {
    engine::SceneObject* o = eng.find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  engine::Settings& prefs() { return eng.settings(); }

  LogCapture log;
  engine::Engine eng;

 private:
  bool campaignLoaded_ = false;
};

}  // namespace testing_support

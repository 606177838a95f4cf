// The build list and scene loading: at once (switched between frames) or in the background
// with a progress value. A scene name is looked up in the build list, never turned into a path.
#pragma once

#include "engine/scene/SceneFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct BuildEntry {
  std::string name;
  std::string file;  // relative to the assets directory
};

// A background load in progress.
class LoadOperation {
 public:
  // Rises from 0 and stops at 0.9 until the switch; 1 once switched.
  [[nodiscard]] float progress() const { return progress_; }
  [[nodiscard]] bool isDone() const { return done_; }
  [[nodiscard]] const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  int frames_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);

  // Reads "build.yaml" in the assets directory: scenes in order, and shared template files.
  bool loadBuildList(const std::string& assetsDir, std::string& error);
  void setBuildList(std::vector<BuildEntry> entries, std::string assetsDir);
  [[nodiscard]] const std::vector<BuildEntry>& buildList() const { return build_; }
  [[nodiscard]] int buildIndexOf(std::string_view name) const;

  // At once: the switch happens between this frame and the next.
  // At once, between frames. A name not in the build list throws: the calling operation ends there.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // In the background: progress rises over `backgroundFrames` frames, then the scene switches.
  std::shared_ptr<LoadOperation> loadSceneAsync(std::string_view name);
  // Adds a scene given as YAML text to the build list (tests, tools). Faults appended.
  bool addScene(std::string name, const std::string& yamlText, std::vector<std::string>& faults);
  // Shared templates given as YAML text ("templates: [...]"), for tests.
  bool addTemplates(const std::string& yamlText, std::vector<std::string>& faults);
  // Switches right now (start-up, tests). False, with the faults logged, if it cannot.
  bool switchTo(std::string_view name);
  // The same, telling what stopped it in `faults` instead of the log (a program starting in a
  // scene that cannot be used says so once, as a usage error).
  bool switchTo(std::string_view name, std::vector<std::string>& faults);

  [[nodiscard]] const std::string& currentName() const { return current_; }
  [[nodiscard]] int currentIndex() const { return buildIndexOf(current_); }
  [[nodiscard]] const SceneDesc* currentDesc() const { return currentDesc_; }
  // Scene switches made so far (navigation rebuilds its mesh once per switch).
  [[nodiscard]] int switchCount() const { return switchCount_; }

  // The parsed scene (cached); null with faults if it cannot be read.
  const SceneDesc* describe(std::string_view name, std::vector<std::string>& faults);
  // Parses and builds every scene of the build list in a scratch world; every fault found.
  // Faults of every scene of the build list; values that load but will not work as meant go to `warnings`.
  std::vector<std::string> checkAll(std::vector<std::string>* warnings = nullptr);

  int backgroundFrames = 30;

  // Frame steps.
  void applyPending();
  void advanceLoads();

 private:
  const BuildEntry* entry(std::string_view name) const;
  bool loadShared(std::vector<std::string>& faults);

  Engine& engine_;
  std::string assetsDir_;
  std::vector<BuildEntry> build_;
  std::vector<std::string> sharedFiles_;
  TemplateLibrary shared_;
  bool sharedLoaded_ = false;
  std::vector<std::pair<std::string, std::unique_ptr<SceneDesc>>> cache_;
  std::string current_;
  const SceneDesc* currentDesc_ = nullptr;
  int switchCount_ = 0;
  std::string pending_;
  std::vector<std::shared_ptr<LoadOperation>> loads_;
  std::shared_ptr<LoadOperation> pendingOp_;
};

}  // namespace engine

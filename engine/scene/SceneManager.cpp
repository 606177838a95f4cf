/*
 * Reads a YAML list of named scenes and moves the engine from one scene to the next. loadScene
 * only records a pending name, and loadSceneAsync queues an operation whose name advanceLoads
 * makes pending later; applyPending then carries out the switch through switchTo. Scenes are
 * parsed by describe and kept in a cache, where each description points at the one shared template
 * library. A switch builds the new scene before it destroys the old one, so a scene with faults
 * leaves the running one in place.
 */
#include "engine/scene/SceneManager.h"

#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <filesystem>

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

bool SceneManager::loadBuildList(const std::string& assetsDir, std::string& error) {
  const std::string path = assetsDir + "/build.yaml";
  // "build.yaml:LINE: what is wrong", at the node that is wrong.
  auto at = [&](const YAML::Node& n, const std::string& what) {
    error = path + ":" + std::to_string(std::max(n.Mark().line + 1, 1)) + ": " + what;
    return false;
  };
  // Looking up a missing key gives a node that tests false, so a missing name, a nested value and
  // an empty string are all refused alike.
  auto scalar = [](const YAML::Node& n) { return n && n.IsScalar() && !n.Scalar().empty(); };
  std::string text;
  try {
    // An empty result means the file was read; otherwise the text completes the sentence begun in
    // the error.
    if (std::string why = readRegularFile(path, text, 1u << 20); !why.empty()) {
      error = path + ": the build list " + why;
      return false;
    }
    const YAML::Node doc = YAML::Load(text);
    if (!doc.IsMap() || !doc["scenes"]) return at(doc, "the build list is a map with 'scenes' (a list of {name, file})");
    const YAML::Node scenes = doc["scenes"];
    if (!scenes.IsSequence() || scenes.size() == 0) return at(scenes, "'scenes' must list at least one scene");
    // Entries and templates are gathered in locals and stored only after the last check, so a
    // faulty file leaves the previous build list in use.
    std::vector<BuildEntry> entries;
    for (const auto& s : scenes) {
      if (!s.IsMap() || !scalar(s["name"]) || !scalar(s["file"])) return at(s, "a scene is { name: NAME, file: FILE }");
      BuildEntry e{s["name"].Scalar(), s["file"].Scalar()};
      // Lookup by name stops at the first match, so a second scene of the same name could not be
      // reached by it.
      for (const auto& known : entries)
        if (known.name == e.name) return at(s, "scene '" + e.name + "' is listed twice");
      if (std::string why = outsideOf(assetsDir, e.file); !why.empty())
        return at(s["file"], "scene file '" + e.file + "' " + why + "; it must lie inside the assets directory");
      entries.push_back(std::move(e));
    }
    std::vector<std::string> templates;
    // A missing key and a bare "templates:" both mean that there are no shared templates.
    if (const YAML::Node t = doc["templates"]; t && !t.IsNull()) {
      if (!t.IsSequence()) return at(t, "'templates' must list template files");
      for (const auto& f : t) {
        if (!scalar(f)) return at(f, "a template file is named by its path");
        if (std::string why = outsideOf(assetsDir, f.Scalar()); !why.empty())
          return at(f, "template file '" + f.Scalar() + "' " + why + "; it must lie inside the assets directory");
        templates.push_back(f.Scalar());
      }
    }
    sharedFiles_ = std::move(templates);
    setBuildList(std::move(entries), assetsDir);
    return true;
  } catch (const YAML::Exception& e) {
    int line = e.mark.line + 1;
    const std::string what = yamlFaultText(e.msg, line, text);
    error = path + ":" + std::to_string(line) + ": " + what;
    return false;
  }
}

// Cached descriptions and templates came from the old list, so they are dropped and read again on
// demand. sharedFiles_ is not touched here, which is why loadBuildList sets it itself.
void SceneManager::setBuildList(std::vector<BuildEntry> entries, std::string assetsDir) {
  build_ = std::move(entries);
  assetsDir_ = std::move(assetsDir);
  cache_.clear();
  shared_.clear();
  sharedLoaded_ = false;
}

int SceneManager::buildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into build_, so it holds only until the list is replaced or grows.
const BuildEntry* SceneManager::entry(std::string_view name) const {
  const int i = buildIndexOf(name);
  return i < 0 ? nullptr : &build_[i];
}

// The flag is set before reading, so the files are read once and their faults go to the first
// caller alone. checkAll relies on this to keep template faults apart from scene faults.
bool SceneManager::loadShared(std::vector<std::string>& faults) {
  if (sharedLoaded_) return true;
  sharedLoaded_ = true;
  bool ok = true;
  // &= does not short-circuit, so the files after a faulty one are still parsed and their faults
  // reported too.
  for (auto& f : sharedFiles_) ok &= parseTemplates(assetsDir_ + "/" + f, f, shared_, faults);
  return ok;
}

const SceneDesc* SceneManager::describe(std::string_view name, std::vector<std::string>& faults) {
  for (auto& [n, d] : cache_)
    if (n == name) return d.get();
  const BuildEntry* e = entry(name);
  if (!e) {
    faults.push_back("scene '" + std::string(name) + "' is not in the build list");
    return nullptr;
  }
  // The caller's list may already hold faults, so success is judged by whether it grew. A scene
  // that fails is not cached and is parsed afresh on the next call.
  const size_t before = faults.size();
  loadShared(faults);
  auto desc = parseSceneFile(assetsDir_ + "/" + e->file, e->file, faults);
  if (!desc || faults.size() != before) return nullptr;
  desc->name = e->name;
  desc->shared = &shared_;
  // The cache holds descriptions by unique_ptr, so pointers given out earlier stay valid when the
  // vector grows.
  cache_.emplace_back(std::string(name), std::move(desc));
  return cache_.back().second.get();
}

bool SceneManager::addScene(std::string name, const std::string& yamlText, std::vector<std::string>& faults) {
  const size_t before = faults.size();
  auto desc = parseScene(yamlText, name + ".yaml", faults);
  if (!desc || faults.size() != before) return false;
  desc->name = name;
  desc->shared = &shared_;
  std::erase_if(cache_, [&](auto& e) { return e.first == name; });
  // A new name goes at the end, so existing build positions do not shift. A known name keeps its
  // position and only its description is replaced.
  if (buildIndexOf(name) < 0) build_.push_back({name, name + ".yaml"});
  cache_.emplace_back(name, std::move(desc));
  return true;
}

bool SceneManager::addTemplates(const std::string& yamlText, std::vector<std::string>& faults) {
  // Marking the library as loaded keeps a later describe from reading the files in sharedFiles_.
  sharedLoaded_ = true;
  return parseTemplatesText(yamlText, "templates.yaml", shared_, faults);
}

void SceneManager::loadScene(std::string_view name) {
  // A failing load ends the calling operation (the callback's guard logs it): nothing that
  // follows it, such as a host call announcing the leave, runs.
  if (!entry(name)) throw std::runtime_error("cannot load scene '" + std::string(name) + "': it is not in the build list");
  // A second call before applyPending replaces the first, so the last request wins.
  pending_ = std::string(name);
}

void SceneManager::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size()))
    throw std::runtime_error("cannot load scene at build position " + std::to_string(buildIndex) + ": the build lists " +
                             std::to_string(build_.size()) + " scenes");
  pending_ = build_[buildIndex].name;
}

// The scene is parsed here, so faults show at the call and the later switch finds it in the cache.
// An operation that fails is not queued, and its progress stays at 0.
std::shared_ptr<LoadOperation> SceneManager::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<LoadOperation>();
  op->name_ = std::string(name);
  std::vector<std::string> faults;
  if (!describe(name, faults)) {
    for (auto& f : faults) log::error(f);
    log::error("cannot load scene '" + std::string(name) + "'");
    op->failed_ = true;
    return op;
  }
  loads_.push_back(op);
  return op;
}

bool SceneManager::switchTo(std::string_view name) {
  std::vector<std::string> faults;
  if (switchTo(name, faults)) return true;
  for (auto& f : faults) log::error(f);
  log::error("cannot load scene '" + std::string(name) + "'; staying in '" + current_ + "'");
  return false;
}

bool SceneManager::switchTo(std::string_view name, std::vector<std::string>& faults) {
  faults.clear();
  const SceneDesc* desc = describe(name, faults);
  if (!desc) {
    // Callers take a false result to come with a reason, so one is supplied if describe gave none.
    if (faults.empty()) faults.push_back("scene '" + std::string(name) + "' cannot be described");
    return false;
  }
  std::vector<SceneObject*> roots = buildScene(engine_, *desc, faults);
  if (!faults.empty()) {
    engine_.discard(roots);
    return false;
  }
  // The old scene goes first, so the new scene's creation steps see only the new objects
  // and those kept across loads.
  engine_.destroyScene();
  current_ = desc->name;
  currentDesc_ = desc;
  // Name, description and count change before attach, so code that attach runs already sees the
  // new scene as the current one.
  ++switchCount_;
  engine_.attach(std::span<SceneObject* const>(roots));
  return true;
}

void SceneManager::applyPending() {
  if (pending_.empty()) return;
  // The request is taken out before the switch, so a loadScene called during the switch is kept
  // for the next applyPending.
  std::string name = std::move(pending_);
  pending_.clear();
  auto op = std::move(pendingOp_);
  pendingOp_.reset();
  // The names are compared because a loadScene call may have replaced the scene that this
  // operation made pending.
  if (switchTo(name) && op && op->name_ == name) {
    op->progress_ = 1.0f;
    op->done_ = true;
  }
}

void SceneManager::advanceLoads() {
  for (size_t i = 0; i < loads_.size();) {
    LoadOperation& op = *loads_[i];
    ++op.frames_;
    // With 30 background frames, frame 15 gives 0.45 and frame 30 gives 0.9; frame 31 asks for the
    // switch. The max keeps a setting of 0 from dividing by zero.
    op.progress_ = std::min(0.9f, 0.9f * static_cast<float>(op.frames_) / static_cast<float>(std::max(1, backgroundFrames)));
    // It rests at 0.9 for a frame before the switch, as a platform load does.
    if (op.frames_ > backgroundFrames && pending_.empty()) {
      pending_ = op.name_;
      // The shared pointer is copied before the erase. The loop then continues without raising i,
      // since the next load has moved into this place; it waits while a scene is pending.
      pendingOp_ = loads_[i];
      loads_.erase(loads_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

std::vector<std::string> SceneManager::checkAll(std::vector<std::string>* warnings) {
  std::vector<std::string> faults;
  loadShared(faults);  // faults in reading the shared template files belong to no one scene
  for (auto& e : build_) {
    const size_t first = faults.size();
    const SceneDesc* d = describe(e.name, faults);
    if (d) {
      // Each scene is built in its own scratch engine, so the running world gets none of its
      // objects.
      Engine scratch(engine_.config());
      auto roots = buildScene(scratch, *d, faults, warnings);
      scratch.discard(roots);
    }
    // A fault inside a shared template's file points at the template; say which scene's copy
    // of it is wrong, or a build list whose scenes all copy it cannot tell them apart.
    for (size_t i = first; i < faults.size(); ++i)
      if (!faults[i].starts_with(e.file + ":")) faults[i] += " (scene '" + e.name + "')";
  }
  // The running engine is made current again after the scratch engines.
  engine_.makeCurrent();
  return faults;
}

}  // namespace engine

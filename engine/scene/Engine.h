// One running world: the objects of the current scene (and those kept across loads), the
// frame loop, and the services every component reaches through it.
#pragma once

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SceneObject.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class SceneManager;
class Input;
class Gui;
class AudioRecord;
class Renderer;
class Settings;
class Template;

// Points in the frame where engine systems (physics, navigation, animation, ad callbacks)
// plug in; see Engine::step for where each runs.
enum class FramePhase { BetweenFrames, Physics, AfterUpdate, AfterLateUpdate, Render, EndOfFrame };

// A system's place inside its phase: lower runs first, whichever service was made first (a
// mission entered directly makes them in another order than one entered from the menu). The
// frame order in Engine.cpp names each place; systems of one place run in the order added.
namespace system_order {
// BetweenFrames
inline constexpr int kAdCallbacks = 100;    // the ad networks' answers of the last frame
inline constexpr int kNavMeshBuild = 200;   // a switched scene's mesh, before any first-active step
// Physics
inline constexpr int kTouchControls = 100;  // on-screen sticks read this frame's touches...
inline constexpr int kPhysics = 200;        // ...then bodies move and triggers report
// AfterUpdate
inline constexpr int kAnimators = 100;      // animators take this frame's parameters...
inline constexpr int kNavigation = 200;     // ...then agents move
}  // namespace system_order

struct EngineConfig {
  std::string assetsDir;     // scene files and the build list
  float frameTime = 1.0f / 60.0f;
  uint32_t seed = 1;
  int screenWidth = 1920;
  int screenHeight = 1080;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine running on this thread (for plain objects that are no component).
  static Engine* current();
  void makeCurrent();
  // The running engine's service, for the names the game keeps class-wide (the ad manager, the
  // simulated networks, the control lock): their state belongs to one world, so a new engine
  // starts without it. Throws std::logic_error when no engine runs on this thread.
  template <class T>
  static T& currentService() {
    Engine* e = current();
    if (!e) throwNoEngine(typeid(T).name());
    return e->service<T>();
  }

  // ---- objects
  // A new active root object (or child of `parent`), live at once.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // A copy of an object template at a position and rotation, optionally under a parent.
  SceneObject* instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation, SceneObject* parent = nullptr);
  SceneObject* instantiate(const Template& tmpl, SceneObject* parent = nullptr);
  // Destruction at the end of this frame, or `delay` seconds of game time later.
  void destroy(SceneObject& obj, float delay = 0);
  void destroy(Component& c);
  void dontDestroyOnLoad(SceneObject& obj);

  // Active objects only. A name with '/' is a path from a root.
  [[nodiscard]] SceneObject* find(std::string_view nameOrPath) const;
  [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
  void findObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  template <class T>
  [[nodiscard]] T* findObjectOfType() const {
    for (auto& o : objects_)
      if (o->activeInHierarchy_ && !o->destroyed_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void findObjectsOfType(std::vector<T*>& out) const {
    for (auto& o : objects_)
      if (o->activeInHierarchy_ && !o->destroyed_)
        for (auto& c : o->components_)
          if (T* t = SceneObject::as<T>(*c); t && !c->destroyed_) out.push_back(t);
  }
  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // Objects made so far (scenes, copies of templates, code): benchmarks tell frames that copy apart.
  [[nodiscard]] std::uint64_t objectsMade() const { return objectsMade_; }

  // ---- messages
  // Queued from any thread (the host activity); delivered between frames as a named message to
  // the active object of that name.
  void postMessage(std::string objectName, std::string method, std::string arg);

  // ---- frame
  void step();                 // one frame, in the documented order
  void run(int frames);
  void quit() { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }
  void addSystem(FramePhase phase, int order, std::function<void()> fn);
  // The places of a phase's systems, in the order they run.
  [[nodiscard]] std::vector<int> systemPlaces(FramePhase phase) const;
  void setFrameTime(float seconds) { frameTime_ = seconds; }
  [[nodiscard]] float frameTime() const { return frameTime_; }

  // ---- services
  Time time;
  Random random;
  Scheduler scheduler{time};
  Lifecycle lifecycle;
  [[nodiscard]] SceneManager& scenes() { return *scenes_; }
  [[nodiscard]] Input& input() { return *input_; }
  [[nodiscard]] Gui& gui() { return *gui_; }
  [[nodiscard]] AudioRecord& audio() { return *audio_; }
  [[nodiscard]] Renderer& renderer() { return *renderer_; }
  [[nodiscard]] const EngineConfig& config() const { return config_; }
  // The stored settings of this world: in memory until the runner (or a test) gives it a store.
  // engine::settings() is the current engine's.
  [[nodiscard]] Settings& settings() { return *settings_; }
  void setSettings(std::unique_ptr<Settings> store);  // null: a fresh store in memory
  // An engine-wide module service (animators, ...), made on first use with `T(Engine&)` and
  // destroyed with the engine, after every object.
  template <class T>
  T& service() {
    // Per-frame callers (agents, rays) reach their service by a slot of its own, not a search.
    const size_t slot = serviceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return *static_cast<T*>(serviceSlots_[slot]);
    services_.push_back({typeid(T), std::shared_ptr<void>(std::make_shared<T>(*this))});
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = services_.back().ptr.get();
    return *static_cast<T*>(serviceSlots_[slot]);
  }

  // Screen and platform.
  int screenWidth, screenHeight;
  bool neverSleep = false;

  // ---- used by the scene builder and SceneObject
  SceneObject& newObject(std::string name, SceneObject* parent, bool attached);
  void attach(SceneObject& root);       // makes a built hierarchy live (awake, onEnable)
  // Makes a whole built scene live: every object is attached and active before the first
  // creation step runs, so a creation step that searches the scene sees all of it.
  void attach(std::span<SceneObject* const> roots);
  void refreshActive(SceneObject& obj);
  void discard(SceneObject& root);      // drops a built hierarchy that never went live
  // The same for many roots at once, in one pass over the objects (a scene may have 100,000).
  void discard(const std::vector<SceneObject*>& roots);
  void destroyScene();                  // every object not kept across loads, at once

 private:
  friend class SceneObject;
  friend class Component;
  // The engine's own part of a component's steps (Component::engineAwake ...) runs here, around
  // the isolated user callbacks.
  void awaken(Component& c);
  void setLive(Component& c, bool live);
  void activate(SceneObject& obj, bool parentActive);
  void createComponents(SceneObject& obj);  // awake and onEnable of an active object's components
  void flagActive(SceneObject& obj, bool parentActive);
  void create(SceneObject& obj);
  void destroyNow(SceneObject& obj);
  void sweep();
  void runSystems(FramePhase phase);
  void deliverPosted();

  EngineConfig config_;
  float frameTime_;
  struct Service {
    std::type_index type;
    std::shared_ptr<void> ptr;
  };
  std::unique_ptr<Settings> settings_;  // ends after the services and objects that write it
  std::vector<Service> services_;  // before objects_: objects go first when the engine ends
  std::vector<void*> serviceSlots_;  // by serviceSlot<T>(): the services above, or null
  static size_t nextServiceSlot();
  [[noreturn]] static void throwNoEngine(const char* service);
  template <class T>
  static size_t serviceSlot() {
    static const size_t slot = nextServiceSlot();
    return slot;
  }
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Gui> gui_;
  std::unique_ptr<AudioRecord> audio_;
  std::unique_ptr<Renderer> renderer_;
  struct TimedDestroy {
    double due;
    Ref<SceneObject> obj;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::uint64_t objectsMade_ = 0;
  std::vector<SceneObject*> destroyList_;  // destroyNow's hierarchy, kept between calls
  bool destroying_ = false;
  bool sweepDue_ = false;
  bool quitRequested_ = false;
  struct System {
    int order;
    std::function<void()> fn;
  };
  // By place. Held by pointer: a system added while its phase runs (a kit service made on first
  // use) does not move the one running; one placed after it runs in this same pass.
  std::vector<std::unique_ptr<System>> systems_[6];
  int runningSystem_[6] = {-1, -1, -1, -1, -1, -1};
  struct Posted {
    std::string object, method, arg;
  };
  std::mutex postedMutex_;
  std::vector<Posted> posted_;
  std::vector<Posted> delivering_;
};

}  // namespace engine

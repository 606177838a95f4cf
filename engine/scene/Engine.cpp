#include "engine/scene/Engine.h"

#include "engine/audio/Audio.h"
#include "engine/core/HostMessages.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/scene/Callback.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace engine {
namespace {
thread_local Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config)
    : random(config.seed),
      screenWidth(config.screenWidth),
      screenHeight(config.screenHeight),
      config_(std::move(config)),
      frameTime_(config_.frameTime) {
  settings_ = Settings::inMemory();
  objects_.reserve(256);
  timedDestroys_.reserve(64);
  scenes_ = std::make_unique<SceneManager>(*this);
  input_ = std::make_unique<Input>(*this);
  gui_ = std::make_unique<Gui>(*this);
  audio_ = std::make_unique<AudioRecord>();
  renderer_ = std::make_unique<Renderer>(*this);
  makeCurrent();
}

Engine::~Engine() {
  // The last steps of objects and the ends of services reach this engine's services (an ad
  // banner leaving the simulated screen, a stored setting): it is current while it ends.
  Engine* const previous = g_current;
  g_current = this;
  for (auto& o : objects_)
    if (!o->parent_ && o->attached_) destroyNow(*o);
  sweep();
  objects_.clear();
  renderer_.reset();
  audio_.reset();
  gui_.reset();
  input_.reset();
  scenes_.reset();
  // Newest first: a service made on the way to another (the ad manager's state makes the
  // simulated networks first) may still use the older one as it ends.
  while (!services_.empty()) {
    std::shared_ptr<void> last = std::move(services_.back().ptr);
    services_.pop_back();
    std::replace(serviceSlots_.begin(), serviceSlots_.end(), last.get(), static_cast<void*>(nullptr));
    last.reset();
  }
  settings_.reset();
  g_current = previous == this ? nullptr : previous;
}

Engine* Engine::current() { return g_current; }

void Engine::throwNoEngine(const char* service) {
  throw std::logic_error(std::string("no running engine for ") + service);
}

void Engine::setSettings(std::unique_ptr<Settings> store) {
  settings_ = store ? std::move(store) : Settings::inMemory();
}

// Outside any engine (the settings command, a test of the store alone) a store of its own.
namespace {
std::unique_ptr<Settings>& detachedSettings() {
  static std::unique_ptr<Settings> s = Settings::inMemory();
  return s;
}
}  // namespace

Settings& settings() {
  if (Engine* e = g_current) return e->settings();
  return *detachedSettings();
}

void setSettings(std::unique_ptr<Settings> store) {
  if (Engine* e = g_current) return e->setSettings(std::move(store));
  detachedSettings() = store ? std::move(store) : Settings::inMemory();
}

size_t Engine::nextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}
void Engine::makeCurrent() { g_current = this; }

// ---------------------------------------------------------------------------------------------
// The frame, written down once. Every behaviour that depends on "what runs first" follows this:
//
//  1. between frames: a scene switch that is due (an at-once load, or a background load that
//     finished) is applied, creating the new scene's components; messages posted by the host
//     are delivered; then the BetweenFrames systems: the ad networks' callbacks, then the
//     navigation mesh of a switched scene;
//  2. input: what went down or up in this frame is read;
//  3. first-active steps (start) of components that have not had theirs;
//  4. physics: on-screen controls read the touches, then bodies move and trigger entries are
//     reported;
//  5. per-frame steps (update), then the AfterUpdate systems: animators, then navigation agents;
//  6. delayed calls and timed routines that are due, in due order (game time);
//  7. late per-frame steps (lateUpdate), then AfterLateUpdate systems;
//  8. cameras render, in depth order, with their before/after-render hooks (headless too);
//  9. immediate-mode GUI passes: a layout pass, the input events of the frame, a repaint pass;
// 10. destructions that are due are swept; time advances by frame time x time scale.
//
// Inside a phase, systems run by their place (system_order in Engine.h), never by which service
// happened to be made first.
// ---------------------------------------------------------------------------------------------
void Engine::step() {
  makeCurrent();
  time.unscaledDeltaTime = frameTime_;
  time.deltaTime = frameTime_ * time.timeScale;

  scenes_->applyPending();                       // 1
  deliverPosted();
  runSystems(FramePhase::BetweenFrames);
  input_->beginFrame();                          // 2
  lifecycle.runStarts();                         // 3
  runSystems(FramePhase::Physics);               // 4
  lifecycle.run(Step::Update);                   // 5
  runSystems(FramePhase::AfterUpdate);
  scheduler.runDue();                            // 6
  lifecycle.run(Step::LateUpdate);               // 7
  runSystems(FramePhase::AfterLateUpdate);
  renderer_->renderFrame();                      // 8
  runSystems(FramePhase::Render);
  gui_->runPasses();                             // 9
  scenes_->advanceLoads();
  runSystems(FramePhase::EndOfFrame);
  sweep();                                       // 10
  settings_->retryPending();  // a write the disk or another program's lock refused
  input_->endFrame();
  // Game time moves on at the time scale the frame leaves behind, as the next frame's deltaTime
  // will be: a scale set during this frame (a slow-motion shot, a pause) already holds for the
  // time that passes before the next frame, so a delay begun with it lasts its game time.
  time.time += frameTime_ * time.timeScale;
  time.unscaledTime += frameTime_;
  ++time.frameCount;
}

void Engine::run(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) step();
}

void Engine::addSystem(FramePhase phase, int order, std::function<void()> fn) {
  const int p = static_cast<int>(phase);
  auto& list = systems_[p];
  const auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](int o, const std::unique_ptr<System>& s) { return o < s->order; });
  const int index = static_cast<int>(at - list.begin());
  list.insert(at, std::make_unique<System>(System{order, std::move(fn)}));
  if (index <= runningSystem_[p]) ++runningSystem_[p];  // placed before the running one: next frame
}

std::vector<int> Engine::systemPlaces(FramePhase phase) const {
  std::vector<int> places;
  for (const auto& s : systems_[static_cast<int>(phase)]) places.push_back(s->order);
  return places;
}

void Engine::runSystems(FramePhase phase) {
  const int p = static_cast<int>(phase);
  auto& list = systems_[p];
  for (runningSystem_[p] = 0; runningSystem_[p] < static_cast<int>(list.size()); ++runningSystem_[p]) {
    System* s = list[static_cast<size_t>(runningSystem_[p])].get();
    try {
      s->fn();
    } catch (const std::exception& e) {
      log::error(std::string("engine system: ") + e.what());
    }
  }
  runningSystem_[p] = -1;
}

void Engine::postMessage(std::string objectName, std::string method, std::string arg) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void Engine::deliverPosted() {
  // The host activity's callbacks wait in the process-wide host queue; they join this frame's
  // messages in the order they arrived.
  drainHostMessages([this](HostMessage& m) { postMessage(std::move(m.object), std::move(m.method), std::move(m.arg)); });
  {
    std::lock_guard lock(postedMutex_);
    if (posted_.empty()) return;
    delivering_.swap(posted_);
  }
  for (auto& p : delivering_) {
    if (SceneObject* o = find(p.object)) o->sendMessage(p.method, MethodArg{p.arg});
    else log::warning("message " + p.method + " for '" + p.object + "': no active object of that name");
  }
  delivering_.clear();
}

// ---- objects ---------------------------------------------------------------------------------

SceneObject& Engine::newObject(std::string name, SceneObject* parent, bool attached) {
  ++objectsMade_;
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  o.attached_ = attached;
  if (parent) {
    o.parent_ = parent;
    MoveStamps::setParent(o.handle().slot, parent->handle().slot);
    parent->children_.push_back(&o);
  }
  return o;
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  SceneObject& o = newObject(std::move(name), parent, parent ? parent->attached_ : true);
  refreshActive(o);
  return o;
}

void Engine::attach(SceneObject& root) {
  // Mark first so that every creation step of the hierarchy sees the whole of it as attached.
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->attached_ = true;
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  refreshActive(root);
}

void Engine::discard(SceneObject& root) { discard(std::vector<SceneObject*>{&root}); }

void Engine::discard(const std::vector<SceneObject*>& roots) {
  std::vector<SceneObject*> all(roots.begin(), roots.end());
  for (size_t i = 0; i < all.size(); ++i)
    for (auto* ch : all[i]->children_) all.push_back(ch);
  for (auto* r : roots)
    if (r->parent_) std::erase(r->parent_->children_, r);
  for (auto* o : all) o->destroyed_ = true;
  std::erase_if(objects_, [](auto& o) { return o->destroyed_ && !o->attached_; });
}

void Engine::refreshActive(SceneObject& obj) {
  activate(obj, obj.parent_ ? obj.parent_->activeInHierarchy_ : true);
}

void Engine::activate(SceneObject& obj, bool parentActive) {
  const bool now = obj.attached_ && !obj.destroyed_ && obj.activeSelf_ && parentActive;
  if (now != obj.activeInHierarchy_) {
    obj.activeInHierarchy_ = now;
    if (now) {
      createComponents(obj);
    } else {
      for (auto& c : obj.components_) setLive(*c, false);
      for (auto& c : obj.components_) scheduler.stopRoutines(*c);
    }
  }
  for (size_t i = 0; i < obj.children_.size(); ++i) activate(*obj.children_[i], obj.activeInHierarchy_);
}

void Engine::createComponents(SceneObject& obj) {
  // Components added by a creation step are handled by adopt(); walk by index.
  for (size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i) {
    Component& c = *obj.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) awaken(c);
    if (c.enabled_ && obj.activeInHierarchy_) setLive(c, true);
  }
}

void Engine::attach(std::span<SceneObject* const> roots) {
  std::vector<SceneObject*> stack(roots.begin(), roots.end());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->attached_ = true;
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  for (auto* r : roots) flagActive(*r, r->parent_ ? r->parent_->activeInHierarchy_ : true);
  // A creation step may switch later objects off (they are skipped, and created when switched on
  // again) or on (created at once; the walk then finds them done).
  for (auto* r : roots) create(*r);
}

void Engine::flagActive(SceneObject& obj, bool parentActive) {
  obj.activeInHierarchy_ = obj.attached_ && !obj.destroyed_ && obj.activeSelf_ && parentActive;
  for (auto* ch : obj.children_) flagActive(*ch, obj.activeInHierarchy_);
}

void Engine::create(SceneObject& obj) {
  if (!obj.activeInHierarchy_) return;
  createComponents(obj);
  for (size_t i = 0; i < obj.children_.size(); ++i) create(*obj.children_[i]);
}

void Engine::awaken(Component& c) {
  c.awoken_ = true;
  c.engineAwake();
  runCallback(c, "awake", [&c] { c.awake(); });
}

void Engine::setLive(Component& c, bool live) {
  if (c.live_ == live) return;
  c.live_ = live;
  if (live) {
    lifecycle.add(c);
    if (!c.started_) lifecycle.queueStart(c);
    c.engineEnable();
    runCallback(c, "onEnable", [&c] { c.onEnable(); });
  } else {
    lifecycle.remove(c);
    runCallback(c, "onDisable", [&c] { c.onDisable(); });
    c.engineDisable();
  }
}

void Engine::destroy(SceneObject& obj, float delay) {
  if (delay > 0) {
    timedDestroys_.push_back({time.time + delay, Ref<SceneObject>(&obj)});
    return;
  }
  if (obj.destroyed_) return;
  destroyNow(obj);
}

void Engine::destroyNow(SceneObject& obj) {
  // Disable, then mark the whole hierarchy; memory is freed by the sweep after the loop. The
  // hierarchy is listed in a list kept for the next destruction (a flash ending allocates
  // nothing); one made from a callback inside this one lists its own.
  std::vector<SceneObject*> nested;
  const bool outer = !destroying_;
  std::vector<SceneObject*>& all = outer ? destroyList_ : nested;
  destroying_ = true;
  struct Done {
    Engine& e;
    bool outer;
    ~Done() {
      if (outer) e.destroying_ = false;
    }
  } done{*this, outer};
  all.clear();
  all.push_back(&obj);
  for (size_t i = 0; i < all.size(); ++i)
    for (auto* ch : all[i]->children_) all.push_back(ch);
  for (auto* o : all) {
    if (o->destroyed_) continue;
    for (auto& c : o->components_) setLive(*c, false);
  }
  for (auto* o : all) {
    if (o->destroyed_) continue;
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
    ++o->componentChanges_;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      scheduler.stopRoutines(*c);
      if (c->awoken_) runCallback(*c, "onDestroy", [&c] { c->onDestroy(); });
      c->engineDestroy();
    }
  }
  sweepDue_ = true;
}

void Engine::destroy(Component& c) {
  if (c.destroyed_) return;
  setLive(c, false);
  c.destroyed_ = true;
  ++c.object().componentChanges_;
  scheduler.stopRoutines(c);
  if (c.awoken_) runCallback(c, "onDestroy", [&c] { c.onDestroy(); });
  c.engineDestroy();
  sweepDue_ = true;
}

void Engine::dontDestroyOnLoad(SceneObject& obj) { obj.root().persistent_ = true; }

void Engine::destroyScene() {
  for (auto& o : objects_)
    if (!o->parent_ && !o->persistent_ && !o->destroyed_ && o->attached_) destroyNow(*o);
  sweep();
}

void Engine::sweep() {
  if (!timedDestroys_.empty()) {
    for (size_t i = 0; i < timedDestroys_.size();) {
      if (timedDestroys_[i].due <= time.time + 1e-7) {
        if (SceneObject* o = timedDestroys_[i].obj.get(); o && !o->destroyed_) destroyNow(*o);
        timedDestroys_[i] = timedDestroys_.back();
        timedDestroys_.pop_back();
      } else {
        ++i;
      }
    }
  }
  if (!sweepDue_) return;
  sweepDue_ = false;
  for (auto& o : objects_) {
    if (o->destroyed_) {
      if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o.get());
      continue;
    }
    if (std::erase_if(o->components_, [](auto& c) { return c->destroyed_; })) ++o->componentChanges_;
  }
  std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

SceneObject* Engine::instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation, SceneObject* parent) {
  SceneObject* o = instantiateTemplate(*this, tmpl, parent, &position, &rotation);
  return o;
}

SceneObject* Engine::instantiate(const Template& tmpl, SceneObject* parent) {
  return instantiateTemplate(*this, tmpl, parent, nullptr, nullptr);
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    const auto slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : objects_)
      if (!o->parent_ && o->activeInHierarchy_ && o->name == first)
        if (SceneObject* c = o->findChild(nameOrPath.substr(slash + 1)); c && c->activeInHierarchy_) return c;
    return nullptr;
  }
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->name == nameOrPath) return o.get();
  return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag == tag) return o.get();
  return nullptr;
}

void Engine::findObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
}

}  // namespace engine

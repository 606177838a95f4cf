// The base of every behaviour on a scene object. The engine calls the lifecycle steps in the
// frame order written down in Engine.cpp; a class overrides only the steps it needs, and only
// overridden per-frame steps are dispatched at all.
#pragma once

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectMemory.h"

#include <cstdint>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;
class Engine;
class Collider;
class Camera;
class Routine;

class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() {
    if (info_) info_->madeOrFreed.bump();
  }
  // Components live side by side with their objects (see ObjectMemory.h).
  static void* operator new(std::size_t size) { return objectmemory::allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { objectmemory::release(block, size); }

  // Lifecycle steps.
  virtual void awake() {}          // when created (the object's first activation)
  virtual void onEnable() {}       // each time it becomes enabled and active
  virtual void onDisable() {}      // each time it stops being enabled and active
  virtual void start() {}          // once, before its first per-frame step
  virtual void update() {}         // every frame
  virtual void lateUpdate() {}     // every frame, after delayed calls
  virtual void onGUI() {}          // each immediate-mode GUI pass
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onPreRender(Camera& /*camera*/) {}   // on the camera's own object
  virtual void onPostRender(Camera& /*camera*/) {}
  virtual void onDestroy() {}
  // Asks for the memory the next update() will read, one pointer step at a time: at `hop` 0 the
  // component's own lines and what its first line points at (its object), at hop 1 what those
  // lines point at. The dispatch calls it a few components early, twice, so that the misses of
  // many scattered components overlap instead of coming one after another (at thousands of
  // soldiers their memory is far beyond the caches). A hint only: it changes nothing, and may
  // meet references gone stale (a prefetch never faults).
  virtual void aheadOfUpdate(int /*hop*/) const {}

  [[nodiscard]] SceneObject& object() const { return *object_; }
  [[nodiscard]] inline Transform& transform() const;  // defined with SceneObject
  [[nodiscard]] inline Engine& engine() const;
  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  [[nodiscard]] bool isActiveAndEnabled() const { return live_; }
  [[nodiscard]] bool isDestroyed() const { return destroyed_; }
  [[nodiscard]] const ClassInfo& classInfo() const { return *info_; }
  [[nodiscard]] std::string_view className() const { return info_->name; }

  // Delayed calls by method name, in game time. An unknown name is one log line.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float rate);
  void cancelInvoke();                         // every pending call of this component
  void cancelInvoke(std::string_view method);  // pending calls of one method
  [[nodiscard]] bool isInvoking(std::string_view method) const;
  // Timed routines; they end with the component or when its object goes inactive.
  void startRoutine(Routine routine);
  void stopAllRoutines();

  template <class T>
  [[nodiscard]] T* getComponent() const;
  [[nodiscard]] bool updateParked() const { return updateParked_; }

  template <class T>
  static constexpr uint32_t hookMask() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) m |= HookGui;
    if constexpr (!std::is_same_v<decltype(&T::onPreRender), void (Component::*)(Camera&)>) m |= HookPreRender;
    if constexpr (!std::is_same_v<decltype(&T::onPostRender), void (Component::*)(Camera&)>) m |= HookPostRender;
    if constexpr (!std::is_same_v<decltype(&T::aheadOfUpdate), void (Component::*)(int) const>) m |= HookAheadOfUpdate;
    return m;
  }

 protected:
  // While its update() provably does nothing, a component can leave the per-frame dispatch: the
  // step is not called and the component's memory not read. It keeps its place in the dispatch
  // and comes back there, so the order of the frame's steps stays what it was. Kept while the
  // component is not live, too.
  void parkUpdate(bool parked);

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Lifecycle;
  friend class Scheduler;

  // The engine's own bookkeeping for the kinds it manages (cameras with the renderer, colliders
  // and bodies with physics, agents with navigation, animators, audio sources). The engine runs
  // these itself, outside the isolated-callback guard: registration before awake and onEnable,
  // unregistration after onDisable and onDestroy. A user callback that fails (and is logged) can
  // then never leave a destroyed camera in the renderer or a collider in the physics world.
  virtual void engineAwake() {}
  virtual void engineEnable() {}
  virtual void engineDisable() {}
  virtual void engineDestroy() {}

  SceneObject* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;       // enabled and on an active object: onEnable ran, onDisable not yet
  bool destroyed_ = false;
  bool updateParked_ = false;
  bool aheadOfUpdate_ = false;  // its class asks ahead (read by the dispatch in this first line)
  uint32_t invokeEpoch_ = 0;  // bumped by cancelInvoke(): older pending calls are dropped
  int32_t slots_[3] = {-1, -1, -1};  // index in each per-frame dispatch list
};

}  // namespace engine

// A scene object: name, tag, activation, a place in a hierarchy, a transform and components.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// The transform and the parent link come first, within 64 bytes: a world-pose walk up the
// hierarchy (colliders follow their objects, rays start at eyes) reads one or two cache lines per
// level. The layer comes right after them: every collider reads it every step, moved or not.
// (Aligning objects to cache lines was tried: aligned allocation spreads them over more memory,
// and 10,000 soldiers ran slower.)
class SceneObject final : public Tracked {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  // From the object chunks; final, so that the size given back is always this class's.
  static void* operator new(std::size_t size) { return objectmemory::allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { objectmemory::release(block, size); }

  Transform transform{*this};

 private:
  SceneObject* parent_ = nullptr;

 public:
  int layer = 0;
  std::string name;
  std::string tag = "Untagged";

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  [[nodiscard]] SceneObject* parent() const { return parent_; }
  [[nodiscard]] const std::vector<SceneObject*>& children() const { return children_; }
  // Moves under `parent` (null: a root); by default the world position and rotation stay.
  void setParent(SceneObject* parent, bool worldPositionStays = true);
  [[nodiscard]] SceneObject& root();
  // A descendant by relative path "A/B/C"; inactive ones included.
  [[nodiscard]] SceneObject* findChild(std::string_view path) const;
  [[nodiscard]] std::string path() const;

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // `c` as a T, or null. No class derives from a final T: its own description names it, no
  // dynamic_cast needed (sight rays and the window ask every frame).
  template <class T>
  [[nodiscard]] static T* as(Component& c) {
    if constexpr (std::is_final_v<T>) return c.info_ == &classInfo<T>() ? static_cast<T*>(&c) : nullptr;
    else return dynamic_cast<T*>(&c);
  }
  template <class T>
  [[nodiscard]] T* getComponent() const {
    for (auto& c : components_)
      if (T* t = as<T>(*c); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (T* t = as<T>(*c); t && !c->destroyed_) out.push_back(t);
    for (auto* ch : children_) ch->getComponentsInChildren(out, includeInactive);
  }
  [[nodiscard]] Component* getComponent(const ClassInfo& cls) const;
  // Moves whenever a component is added, destroyed or swept away, so that what a system found
  // among the components (the window's renderer and colliders of an object) is looked for again
  // only then.
  [[nodiscard]] std::uint32_t componentChanges() const { return componentChanges_; }

  // Adds a component; on an active object it is created (awake, onEnable) at once.
  template <class T, class... A>
  T& addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    adopt(std::move(c), classInfo<T>());
    return ref;
  }
  Component& addComponent(const ClassInfo& cls);

  // A named message: every component of this object that has the method gets it; none needed.
  void sendMessage(std::string_view method, const MethodArg& arg = {});
  void sendMessage(NameId method, const MethodArg& arg = {});

  [[nodiscard]] Engine& engine() const { return engine_; }
  [[nodiscard]] bool persistent() const { return persistent_; }
  [[nodiscard]] bool destroyed() const { return destroyed_; }

 private:
  friend class Engine;
  friend class SceneBuilder;
  void adopt(std::unique_ptr<Component> c, const ClassInfo& info);

  Engine& engine_;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool attached_ = false;   // part of the running world (false while a scene is being built)
  bool persistent_ = false;
  bool destroyed_ = false;  // destruction is due; swept at the end of the frame
  std::uint32_t componentChanges_ = 0;
};

inline Transform& Component::transform() const { return object_->transform; }
inline Engine& Component::engine() const { return object_->engine(); }

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace engine

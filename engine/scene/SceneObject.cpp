/*
 * Keeps the hierarchy, activation and component list of scene objects in step with the engine.
 * Changes of parent or of the active flag end in refreshActive, and a new component enters through
 * adopt, which links it to its object before waking it. A component's timed calls and routines are
 * resolved here and handed to the engine's scheduler. Destroyed objects and components can stay in
 * their lists for a while, so lookups and messages skip those marked destroyed.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string n) : name(std::move(n)), engine_(engine) {
  MoveStamps::setParent(handle().slot, 0);  // the slot may have been another object's
}
SceneObject::~SceneObject() = default;


// On an inactive object only the flag changes, and the engine is not told.
void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  if (object_->activeInHierarchy()) engine().setLive(*this, on);
}

void Component::parkUpdate(bool parked) {
  if (parked == updateParked_) return;
  updateParked_ = parked;
  if (slots_[0] >= 0) engine().lifecycle.park(*this, parked);
}

// The name is resolved now, not when the call is due, so an unknown method is logged at once and
// nothing is queued.
void Component::invoke(std::string_view method, float delay) {
  if (const MethodInfo* m = info_->findMethod(method)) engine().scheduler.invoke(*this, *m, delay);
  else log::error(std::string(className()) + " has no method '" + std::string(method) + "' to call");
}

// The first call comes after delay and later ones every rate seconds. The scheduler repeats only
// for a rate above 0, so 0 gives a single call.
void Component::invokeRepeating(std::string_view method, float delay, float rate) {
  if (const MethodInfo* m = info_->findMethod(method)) engine().scheduler.invoke(*this, *m, delay, rate);
  else log::error(std::string(className()) + " has no method '" + std::string(method) + "' to call");
}

void Component::cancelInvoke() { engine().scheduler.cancel(*this); }

void Component::cancelInvoke(std::string_view method) {
  if (const MethodInfo* m = info_->findMethod(method)) engine().scheduler.cancel(*this, *m);
}

bool Component::isInvoking(std::string_view method) const {
  const MethodInfo* m = info_->findMethod(method);
  return m && engine().scheduler.isInvoking(*this, *m);
}

// The routine runs up to its first wait before this returns.
void Component::startRoutine(Routine routine) {
  if (!object_->activeInHierarchy()) {
    log::error(std::string(className()) + ": a routine cannot start on an inactive object '" + object_->name + "'");
    return;
  }
  engine().scheduler.start(*this, std::move(routine));
}

void Component::stopAllRoutines() { engine().scheduler.stopRoutines(*this); }

void SceneObject::setActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  activeSelf_ = on;
  engine_.refreshActive(*this);
}

void SceneObject::setParent(SceneObject* p, bool worldPositionStays) {
  if (p == parent_ || p == this) return;
  for (SceneObject* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  // The world pose depends on the parent chain, so it must be read before the link changes.
  const glm::vec3 pos = transform.position();
  const glm::quat rot = transform.rotation();
  const glm::vec3 scale = transform.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  // Slot 0 stands for no parent.
  MoveStamps::setParent(handle().slot, p ? p->handle().slot : 0);
  if (p) p->children_.push_back(this);
  if (worldPositionStays) {
    transform.setPosition(pos);
    transform.setRotation(rot);
    // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An axis
    // where the parent's scale is 0 takes the world scale undivided.
    const glm::vec3 ps = p ? p->transform.lossyScale() : glm::vec3(1);
    transform.setLocalScale(glm::vec3(ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y,
                                      ps.z ? scale.z / ps.z : scale.z));
  }
  // An object placed under a parent gives up its own persistent mark, and moving it back to a root
  // does not restore it.
  if (p) persistent_ = false;
  engine_.refreshActive(*this);
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Matches one name per level and takes the first live child, without going back to try a sibling
// of the same name. An empty path gives this object, and "A/" gives the same as "A".
SceneObject* SceneObject::findChild(std::string_view p) const {
  const SceneObject* o = this;
  while (!p.empty()) {
    const auto slash = p.find('/');
    const std::string_view part = p.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto* ch : o->children_)
      if (!ch->destroyed_ && ch->name == part) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    o = next;
    p = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
  }
  return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
  std::string p = name;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

// Matches the exact class only; a component of a derived class is not found, unlike with the
// template version for a class that is not final.
Component* SceneObject::getComponent(const ClassInfo& cls) const {
  for (auto& c : components_)
    if (c->info_ == &cls && !c->destroyed_) return c.get();
  return nullptr;
}

Component& SceneObject::addComponent(const ClassInfo& cls) {
  auto c = cls.create();
  Component& ref = *c;
  adopt(std::move(c), cls);
  return ref;
}

void SceneObject::adopt(std::unique_ptr<Component> c, const ClassInfo& info) {
  // Owner and class description must be set before awaken, because the component's own methods
  // reach the engine and their method table through them.
  c->object_ = this;
  c->info_ = &info;
  info.madeOrFreed.bump();
  ++componentChanges_;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    engine_.awaken(ref);
    // Waking runs the component's code, which may have disabled or destroyed it or deactivated the
    // object, so the state is tested again.
    if (ref.enabled_ && activeInHierarchy_ && !ref.destroyed_) engine_.setLive(ref, true);
  }
}

void SceneObject::sendMessage(std::string_view method, const MethodArg& arg) { sendMessage(intern(method), arg); }

void SceneObject::sendMessage(NameId method, const MethodArg& arg) {
  if (destroyed_) return;
  // The index and the size are read afresh on each pass, because a handler may add components and
  // so move the vector's storage. A component added this way gets the message too.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (const MethodInfo* m = c->info_->findMethod(method))
      runCallback(*c, m->name, [&] { m->call(*c, arg); });
  }
}

}  // namespace engine

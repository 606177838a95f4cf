#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

SceneObject& RaycastHit::object() const { return collider->object(); }
Rigidbody* RaycastHit::rigidbody() const { return collider->attachedRigidbody(); }

Physics::Physics(Engine& engine) : engine_(engine) {
  colliders_.reserve(256);
  follows_.reserve(256);
  entries_.reserve(64);
  engine_.addSystem(FramePhase::Physics, system_order::kPhysics, [this] { step(); });
}

Physics::~Physics() = default;

Physics& Physics::of(Engine& engine) { return engine.service<Physics>(); }

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, TriggerHits triggers) const {
  if (rayLog_) rayLog_->push_back({origin, direction, maxDistance, layerMask, triggers});
  const auto hit = world_.raycast(origin, direction, maxDistance, layerMask, triggers);
  if (!hit) return std::nullopt;
  return RaycastHit{collider(hit->collider), hit->distance, hit->point, hit->normal};
}

void Physics::overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                            std::uint32_t layerMask) const {
  auto& ids = const_cast<std::vector<ColliderId>&>(hits_);
  ids.resize(std::max<std::size_t>(ids.size(), 64));
  std::size_t n = world_.overlapSphere(center, radius, ids, layerMask);
  if (n > ids.size()) {
    ids.resize(n);
    n = world_.overlapSphere(center, radius, ids, layerMask);
  }
  for (std::size_t i = 0; i < n; ++i) out.push_back(collider(ids[i]));
}

// --- colliders ----------------------------------------------------------------------------

void Physics::createIn(Collider& c, Applied& applied) {
  const Transform& t = c.transform();
  Shape shape;
  glm::vec3 offset;
  if (!c.worldShape(t.lossyScale(), shape, offset)) return;
  ColliderDesc d;
  d.shape = shape;
  d.center = offset;
  d.motion = c.isStatic ? Motion::Static : Motion::Moving;
  d.isTrigger = c.isTrigger;
  d.layer = c.object().layer;
  const std::string label = std::string(c.className()) + " on '" + c.object().name + "'";
  d.label = label;
  c.id_ = world_.addCollider(d, t.position(), t.rotation());
  if (c.id_.valid()) {
    if (owners_.size() <= c.id_.index) owners_.resize(c.id_.index + 1);
    owners_[c.id_.index] = {Ref<Collider>(&c), c.id_.generation, {}};
  }
  applied.shape = shape;
  applied.shape.mesh = nullptr;
  applied.offset = offset;
  applied.trigger = c.isTrigger;
  applied.layer = d.layer;
}

void Physics::add(Collider& c) {
  if (c.liveIndex_ >= 0) return;
  Follow f{c.object().handle().slot, 0, glm::vec3(1.0f), {}};  // synced in full at the next step
  if (!world_.contains(c.id_)) {
    createIn(c, f.applied);
  } else {
    world_.setEnabled(c.id_, true);
    f.applied = owners_[c.id_.index].applied;
  }
  c.liveIndex_ = static_cast<std::int32_t>(colliders_.size());
  colliders_.push_back(&c);
  follows_.push_back(f);
  if (c.isStatic && !c.isTrigger) ++levelVersion_;
  if (Rigidbody* b = c.attachedRigidbody(); b && b->isActiveAndEnabled()) bind(*b);
}

void Physics::remove(Collider& c) {
  if (c.liveIndex_ < 0) return;
  world_.setEnabled(c.id_, false);
  if (world_.contains(c.id_)) owners_[c.id_.index].applied = follows_[static_cast<std::size_t>(c.liveIndex_)].applied;
  Collider* last = colliders_.back().get();  // live: it unregisters before it is freed
  colliders_[static_cast<std::size_t>(c.liveIndex_)] = last;
  follows_[static_cast<std::size_t>(c.liveIndex_)] = follows_.back();
  last->liveIndex_ = c.liveIndex_;
  colliders_.pop_back();
  follows_.pop_back();
  c.liveIndex_ = -1;
  if (c.isStatic && !c.isTrigger) ++levelVersion_;
}

void Physics::destroyed(Collider& c) {
  remove(c);
  for (const Ref<Rigidbody>& b : bodies_)
    if (b->bound_ == &c) b->bound_ = nullptr;
  world_.removeCollider(c.id_);
  c.id_ = {};
}

namespace {
// Equal, with nan equal to nan: a size that cannot be built (nan) is not a new size each frame,
// so its fault is said once, not every frame.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool same(const glm::vec3& a, const glm::vec3& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }
}  // namespace

// Follows the object, and picks up edits of the collider's fields. An object that has not moved
// (it and its ancestors unstamped since the last sync) is not read: its pose is where the world
// already has it.
void Physics::sync(Collider& c, Follow& f) {
  const bool moved = MoveStamps::movedSince(f.object, f.syncedAt);
  f.syncedAt = MoveStamps::now();
  glm::vec3 position;
  glm::quat rotation;
  if (moved) {
    c.transform().worldPose(position, rotation, f.scale);
    ++followed_;
  }
  Applied& a = f.applied;
  if (a.shape.type != ShapeType::Mesh) {
    Shape shape;
    glm::vec3 offset;
    if (c.worldShape(f.scale, shape, offset) &&
        (!same(shape.halfExtents, a.shape.halfExtents) || !same(shape.radius, a.shape.radius) ||
         !same(shape.height, a.shape.height) || shape.axis != a.shape.axis || !same(offset, a.offset))) {
      // A new size is a new collider; a body it carried is attached again.
      world_.removeCollider(c.id_);
      createIn(c, a);
      if (Rigidbody* b = c.attachedRigidbody(); b && b->bound_ == &c) {
        b->bound_ = nullptr;
        bind(*b);
      }
      return;
    }
  }
  if (c.isTrigger != a.trigger) {
    world_.setTrigger(c.id_, c.isTrigger);
    a.trigger = c.isTrigger;
  }
  if (c.object().layer != a.layer) {
    world_.setLayer(c.id_, c.object().layer);
    a.layer = c.object().layer;
  }
  if (moved) world_.follow(c.id_, position, rotation);
}

// --- bodies -------------------------------------------------------------------------------

namespace {
BodyDesc descOf(const Rigidbody& b) {
  BodyDesc d;
  d.mass = b.mass;
  d.useGravity = b.useGravity;
  d.isKinematic = b.isKinematic;
  d.drag = b.drag;
  d.angularDrag = b.angularDrag;
  return d;
}
bool operator!=(const BodyDesc& a, const BodyDesc& b) {
  return a.mass != b.mass || a.useGravity != b.useGravity || a.isKinematic != b.isKinematic || a.drag != b.drag ||
         a.angularDrag != b.angularDrag;
}
}  // namespace

void Physics::add(Rigidbody& b) {
  if (b.liveIndex_ >= 0) return;
  b.liveIndex_ = static_cast<std::int32_t>(bodies_.size());
  bodies_.push_back(&b);
  bind(b);
}

void Physics::remove(Rigidbody& b) {
  if (b.liveIndex_ < 0) return;
  if (b.bound_ && world_.contains(b.boundId_)) world_.detachBody(b.boundId_);
  b.bound_ = nullptr;
  b.boundId_ = {};
  Rigidbody* last = bodies_.back().get();
  bodies_[static_cast<std::size_t>(b.liveIndex_)] = last;
  last->liveIndex_ = b.liveIndex_;
  bodies_.pop_back();
  b.liveIndex_ = -1;
}

// The first live collider of the body's object carries it.
void Physics::bind(Rigidbody& b) {
  if (b.liveIndex_ < 0) return;
  if (b.bound_ && b.bound_->liveIndex_ >= 0 && world_.contains(b.boundId_) && b.boundId_ == b.bound_->id_) return;
  b.bound_ = nullptr;
  for (const auto& comp : b.object().components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || c->liveIndex_ < 0 || !world_.contains(c->id_)) continue;
    b.bound_ = c;
    b.boundId_ = c->id_;
    b.applied_ = descOf(b);
    world_.attachBody(c->id_, b.applied_);
    world_.setVelocity(c->id_, b.ownVelocity_);
    if (b.pendingForce_ != glm::vec3(0.0f)) world_.addForce(c->id_, b.pendingForce_, ForceMode::Force);
    b.pendingForce_ = glm::vec3(0.0f);
    b.written_ = false;
    return;
  }
}

void Physics::syncBody(Rigidbody& b, float dt) {
  bind(b);
  Transform& t = b.transform();
  if (!b.bound_) {
    // No collider: gravity, forces and drag move the object itself.
    if (b.isKinematic || !(dt > 0.0f)) return;
    const float m = b.mass > 0.0f ? b.mass : 1.0f;
    b.ownVelocity_ += ((b.useGravity ? world_.gravity() : glm::vec3(0.0f)) + b.pendingForce_ / m) * dt;
    b.ownVelocity_ *= std::exp(-std::max(0.0f, b.drag) * dt);
    b.pendingForce_ = glm::vec3(0.0f);
    t.setPosition(t.position() + b.ownVelocity_ * dt);
    return;
  }
  const BodyDesc d = descOf(b);
  if (d != b.applied_) {
    if (d.isKinematic != b.applied_.isKinematic) world_.setKinematic(b.boundId_, d.isKinematic);
    if (d.useGravity != b.applied_.useGravity) world_.setUseGravity(b.boundId_, d.useGravity);
    if (d.mass != b.applied_.mass) world_.setMass(b.boundId_, d.mass);
    b.applied_ = d;
  }
  // A dynamic body's object moved by hand since the last step is put where it was moved.
  if (world_.isDynamic(b.boundId_) && b.written_ &&
      (t.position() != b.writtenPosition_ || t.rotation() != b.writtenRotation_))
    world_.setTransform(b.boundId_, t.position(), t.rotation());
}

// The walk over the colliders reads, for each, scattered lines of memory: the collider, its
// move stamps, its object, the world's slot and Bullet's object. It asks for them in three
// stages, each once the line it needs to find the next is in: the collider and its stamp
// kAhead colliders early, its object, slot and parent's stamp half as early, Bullet's object
// and the parent object a quarter. (Measured at 10,000 soldiers: the step a quarter faster;
// distances from 12 to 24 alike, 8 and one stage clearly less.)
void Physics::ahead(std::size_t i) const {
  constexpr std::size_t kAhead = 16;
  const std::size_t n = colliders_.size();
  if (i + kAhead < n) {
    colliders_[i + kAhead].prefetch(sizeof(CapsuleCollider));  // the largest shape that moves
    MoveStamps::prefetch(follows_[i + kAhead].object);
  }
  if (i + kAhead / 2 < n) {
    if (const Collider* c = colliders_[i + kAhead / 2].get()) {
      __builtin_prefetch(&c->object());
      __builtin_prefetch(&c->object().layer);
      world_.prefetch(c->id_);
    }
    MoveStamps::prefetchParent(follows_[i + kAhead / 2].object);
  }
  if (i + kAhead / 4 < n)
    if (const Collider* c = colliders_[i + kAhead / 4].get()) {
      world_.prefetchObject(c->id_);
      if (const SceneObject* p = c->object().parent()) __builtin_prefetch(p);
    }
}

// --- the step -----------------------------------------------------------------------------

void Physics::step() {
  // With time stopped nothing moves or enters, but colliders still follow their objects, so that
  // rays see the world as it stands.
  const float dt = std::max(0.0f, engine_.time.deltaTime);
  for (std::size_t i = 0; i < bodies_.size(); ++i) syncBody(*bodies_[i], dt);
  followed_ = 0;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ahead(i);
    sync(*colliders_[i], follows_[i]);
  }
  world_.step(dt);
  for (const Ref<Rigidbody>& b : bodies_) {
    if (!b->bound_ || !world_.isDynamic(b->boundId_)) continue;
    const Pose p = world_.transform(b->boundId_);
    Transform& t = b->transform();
    t.setPosition(p.position);
    t.setRotation(p.rotation);
    b->writtenPosition_ = t.position();
    b->writtenRotation_ = t.rotation();
    b->written_ = true;
  }
  const auto found = world_.triggerEntries();
  entries_.assign(found.begin(), found.end());
  for (const TriggerEntry& e : entries_) deliver(e);
}

// Both sides hear of the entry, each told of the other; a collider switched off or destroyed
// by an earlier callback of this step hears nothing more.
void Physics::deliver(const TriggerEntry& e) {
  auto live = [this](ColliderId id) -> Collider* {
    if (!world_.contains(id) || !world_.isEnabled(id)) return nullptr;
    Collider* c = collider(id);
    return c && c->isActiveAndEnabled() ? c : nullptr;
  };
  auto tell = [&](ColliderId self, ColliderId other) {
    Collider* a = live(self);
    Collider* b = live(other);
    if (!a || !b) return;
    SceneObject& obj = a->object();
    for (std::size_t i = 0; i < obj.components().size(); ++i) {
      Component& comp = *obj.components()[i];
      if (!comp.isActiveAndEnabled() || !live(other) || !live(self)) continue;
      runCallback(comp, "onTriggerEnter", [&] { comp.onTriggerEnter(*b); });
    }
  };
  tell(e.trigger, e.other);
  tell(e.other, e.trigger);
}

}  // namespace engine

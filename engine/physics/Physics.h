// The physics of a running world: its colliders and rigid bodies in one PhysicsWorld, stepped
// at frame step 4 (colliders follow their objects, bodies move, trigger entries are delivered to
// onTriggerEnter), and the ray casts the game makes.
//
//   auto hit = Physics::of(engine()).raycast(origin, transform().forward(), 20.0f);
//   if (hit && hit->collider->object().tag == "Player") ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Handle.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;  // what was hit; its object gives tag, name and root
  float distance = 0.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  [[nodiscard]] SceneObject& object() const;
  [[nodiscard]] Rigidbody* rigidbody() const;
};

// A ray cast as the game asked for it (benchmarks replay a frame's rays on their own).
struct RecordedRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};
  float maxDistance = 0.0f;
  std::uint32_t layerMask = 0;
  TriggerHits triggers = TriggerHits::Hit;
};

class Physics {
 public:
  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  static Physics& of(Engine& engine);

  // The first collider hit within maxDistance on a layer of layerMask; triggers are hit too
  // unless told otherwise. A ray that starts inside a collider is not stopped by it.
  [[nodiscard]] std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance = kMaxRayDistance,
                                                  std::uint32_t layerMask = kDefaultRaycastLayers,
                                                  TriggerHits triggers = TriggerHits::Hit) const;
  // Colliders touching the sphere, appended to `out`.
  void overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                     std::uint32_t layerMask = kAllLayers) const;

  // While set, every ray cast is appended to `out` (benchmarks and tools; null stops).
  void recordRays(std::vector<RecordedRay>* out) { rayLog_ = out; }

  // The component a collider handle of the world belongs to: null for a handle that is stale
  // (its collider removed, its slot perhaps reused) or whose component is gone.
  [[nodiscard]] Collider* collider(ColliderId id) const {
    if (id.index >= owners_.size()) return nullptr;
    const Owner& o = owners_[id.index];
    return o.generation == id.generation ? o.collider.get() : nullptr;
  }

  [[nodiscard]] PhysicsWorld& world() { return world_; }
  [[nodiscard]] const PhysicsWorld& world() const { return world_; }
  // The live colliders and bodies, by handle (each leaves the list before it is freed).
  [[nodiscard]] const std::vector<Ref<Collider>>& colliders() const { return colliders_; }
  [[nodiscard]] const std::vector<Ref<Rigidbody>>& bodies() const { return bodies_; }
  // Changes whenever a static collider comes or goes (the navigation mesh is cut from them).
  [[nodiscard]] std::uint64_t levelVersion() const { return levelVersion_; }

  // Colliders whose objects (or their ancestors) had moved and were read at the last step; the
  // others stayed where the world has them.
  [[nodiscard]] std::size_t followedLastStep() const { return followed_; }

  // Frame step 4; the engine runs it.
  void step();

  // Used by the components.
  void add(Collider& c);
  void remove(Collider& c);
  void destroyed(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void bind(Rigidbody& b);

 private:
  // What the world was given for a collider, to notice edits of its fields and its object's layer.
  struct Applied {
    Shape shape;  // its mesh left out
    glm::vec3 offset{0.0f};
    bool trigger = false;
    int layer = 0;
  };
  // What following a collider's object takes, by the collider's place in colliders_ and walked
  // in that order: its object's slot in the move stamps, the move count it was last synced at,
  // the world scale its shape was made for (still right while the object has not moved) and
  // what the world holds of it.
  struct Follow {
    std::uint32_t object = 0;
    std::uint64_t syncedAt = 0;
    glm::vec3 scale{1.0f};
    Applied applied;
  };
  void createIn(Collider& c, Applied& applied);
  void sync(Collider& c, Follow& f);
  void ahead(std::size_t i) const;
  void syncBody(Rigidbody& b, float dt);
  void deliver(const TriggerEntry& e);

  // By the world's collider slot: a handle and the slot's generation, never a bare pointer, and
  // what the world holds of a collider switched off (it is given back when it comes back on).
  struct Owner {
    Ref<Collider> collider;
    std::uint32_t generation = 0;
    Applied applied;
  };

  Engine& engine_;
  PhysicsWorld world_;
  std::vector<Owner> owners_;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Follow> follows_;  // beside colliders_
  std::size_t followed_ = 0;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<TriggerEntry> entries_;  // this step's, copied: callbacks may change the world
  std::vector<ColliderId> hits_;
  std::uint64_t levelVersion_ = 0;
  std::vector<RecordedRay>* rayLog_ = nullptr;
};

}  // namespace engine

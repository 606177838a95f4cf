// The physics world: colliders on scene objects, trigger volumes, rigid bodies and queries
// (ray casts, sphere overlaps). Bullet does the work behind this header; callers see glm types
// and collider handles. Who owns a collider is the caller's to know, by its handle (the engine's
// Physics resolves one to its component), so nothing here can point at a freed owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/TriangleMesh.h"

namespace engine {

// Layers 0..31, as scene data gives them. Rays skip layer 2 unless asked for it explicitly.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
// Rays given no length (or an endless one) stop this far away.
inline constexpr float kMaxRayDistance = 100000.0f;

// A collider handle: stays invalid once its collider is removed (the slot is reused with a new
// generation, so an old handle never reaches a new collider).
struct ColliderId {
  std::uint32_t index = 0xffffffffu;
  std::uint32_t generation = 0;
  [[nodiscard]] bool valid() const noexcept { return index != 0xffffffffu; }
  friend bool operator==(ColliderId, ColliderId) = default;
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

struct Shape {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};          // Box
  float radius = 0.5f;                  // Sphere, Capsule
  float height = 2.0f;                  // Capsule: whole length, both caps included
  int axis = 1;                         // Capsule: local axis, 0 = x, 1 = y, 2 = z
  const TriangleMesh* mesh = nullptr;   // Mesh: copied when the collider is added

  static Shape box(const glm::vec3& halfExtents) { Shape s; s.type = ShapeType::Box; s.halfExtents = halfExtents; return s; }
  static Shape sphere(float radius) { Shape s; s.type = ShapeType::Sphere; s.radius = radius; return s; }
  static Shape capsule(float radius, float height, int axis = 1) {
    Shape s; s.type = ShapeType::Capsule; s.radius = radius; s.height = height; s.axis = axis; return s;
  }
  static Shape triangles(const TriangleMesh& mesh) { Shape s; s.type = ShapeType::Mesh; s.mesh = &mesh; return s; }
};

// Static colliders are level geometry: they never move and never trigger anything among
// themselves. Moving colliders follow their owner through setTransform.
enum class Motion : std::uint8_t { Static, Moving };

struct ColliderDesc {
  Shape shape;
  glm::vec3 center{0.0f};   // the shape's offset from its owner's origin, in the owner's frame
  Motion motion = Motion::Moving;
  bool isTrigger = false;   // reports entries, pushes nothing
  int layer = 0;            // 0..31
  std::string_view label;   // names the collider in log lines ("BoxCollider on 'Crate'")
};

struct BodyDesc {
  float mass = 1.0f;         // kg; ignored for kinematic bodies
  bool useGravity = true;
  bool isKinematic = false;  // moved by setTransform only, pushes dynamic bodies
  float drag = 0.0f;         // per second: speed decays as exp(-drag * t)
  float angularDrag = 0.05f;
};

// Force and Acceleration act over the next step; Impulse and VelocityChange act at once.
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

struct RayHit {
  ColliderId collider;
  float distance = 0.0f;  // from the ray's origin along its (normalised) direction
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f}; // surface normal, facing the ray
};

enum class TriggerHits : std::uint8_t { Hit, Ignore };

// A capsule's contact with a solid collider near it (character movement).
struct CapsuleContact {
  ColliderId collider;
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the collider towards the capsule
  float depth = 0.0f;                  // overlap along normal; negative: that far apart
  glm::vec3 point{0.0f};               // on the collider's surface
  bool edge = false;                   // the point is on an edge or corner (of a box, of a mesh's triangle)
};

// A collider began to overlap a trigger. `trigger` is a trigger; `other` is the collider that
// entered (for two triggers, where one carries a rigid body, both are triggers).
struct TriggerEntry {
  ColliderId trigger;
  ColliderId other;
};

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- colliders --------------------------------------------------------------------------
  // Adds an enabled collider whose owner stands at (position, rotation). A shape with a bad size
  // (not positive, not finite, a mesh without triangles) is logged and gives an invalid id.
  ColliderId addCollider(const ColliderDesc& desc, const glm::vec3& position, const glm::quat& rotation);
  void removeCollider(ColliderId id);  // an invalid or stale id is ignored
  [[nodiscard]] bool contains(ColliderId id) const noexcept;

  // The owner's world transform; the shape follows with its centre offset. A collider whose
  // transform is unchanged costs nothing, so callers may set every collider every step.
  void setTransform(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
  // setTransform for a collider that no dynamic body carries (a dynamic one moves by itself).
  void follow(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
  [[nodiscard]] Pose transform(ColliderId id) const;  // the owner's pose (dynamic bodies move it)
  // Starts loading what follow() of `id` reads: its slot, then (once the slot is in, a few
  // colliders later) Bullet's object. Walks over many colliders call it ahead of time.
  void prefetch(ColliderId id) const noexcept;
  void prefetchObject(ColliderId id) const noexcept;

  // A disabled collider is out of the world: no hits, no overlaps, no entries. Enabling it again
  // reports its overlaps as new entries.
  void setEnabled(ColliderId id, bool enabled);
  [[nodiscard]] bool isEnabled(ColliderId id) const noexcept;
  void setTrigger(ColliderId id, bool isTrigger);
  [[nodiscard]] bool isTrigger(ColliderId id) const noexcept;
  void setLayer(ColliderId id, int layer);
  [[nodiscard]] int layer(ColliderId id) const noexcept;
  [[nodiscard]] std::size_t colliderCount() const noexcept;

  // --- rigid bodies -----------------------------------------------------------------------
  // Makes the collider a rigid body (dynamic unless kinematic). Mesh colliders can only be
  // kinematic; asking for a dynamic one is logged and gives a kinematic body.
  void attachBody(ColliderId id, const BodyDesc& desc);
  void detachBody(ColliderId id);
  [[nodiscard]] bool hasBody(ColliderId id) const noexcept;
  [[nodiscard]] bool isDynamic(ColliderId id) const noexcept;  // a body that is not kinematic
  void setKinematic(ColliderId id, bool kinematic);
  void setUseGravity(ColliderId id, bool useGravity);
  void setMass(ColliderId id, float mass);
  void addForce(ColliderId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);
  [[nodiscard]] glm::vec3 velocity(ColliderId id) const;
  void setVelocity(ColliderId id, const glm::vec3& velocity);
  [[nodiscard]] glm::vec3 angularVelocity(ColliderId id) const;
  // Dynamic bodies in the order they were attached; their poses change in step().
  [[nodiscard]] std::span<const ColliderId> dynamicBodies() const noexcept;

  void setGravity(const glm::vec3& gravity);  // default (0, -9.81, 0)
  [[nodiscard]] glm::vec3 gravity() const;

  // --- simulation -------------------------------------------------------------------------
  // Advances bodies by dt seconds (in substeps of at most 1/60 s) and finds the trigger entries
  // of this step. dt <= 0 changes nothing and reports no entries.
  void step(float dt);
  // Entries found by the last step, ordered by the colliders' ids.
  [[nodiscard]] std::span<const TriggerEntry> triggerEntries() const noexcept;
  // Pairs overlapping after the last step.
  [[nodiscard]] bool overlapping(ColliderId a, ColliderId b) const noexcept;

  // --- queries ----------------------------------------------------------------------------
  // The first collider along the ray within maxDistance whose layer is in layerMask. Colliders
  // that contain the origin are not hit (a ray leaves a volume, it does not strike it).
  [[nodiscard]] std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kMaxRayDistance,
                                              std::uint32_t layerMask = kDefaultRaycastLayers,
                                              TriggerHits triggers = TriggerHits::Hit) const;
  // Colliders touching the sphere; writes up to out.size() of them and returns how many there
  // are in all.
  std::size_t overlapSphere(const glm::vec3& center, float radius, std::span<ColliderId> out,
                            std::uint32_t layerMask = kAllLayers,
                            TriggerHits triggers = TriggerHits::Hit) const;

  // The capsule around the segment a..b against the enabled colliders of layerMask that are
  // neither triggers nor dynamic bodies (those move by physics, not by walking into them), nor
  // `ignore`: one contact per collider (per triangle of a mesh) within `skin` of the capsule.
  // Writes up to out.size() of them and returns how many there are in all.
  std::size_t capsuleContacts(const glm::vec3& a, const glm::vec3& b, float radius, float skin,
                              std::span<CapsuleContact> out, std::uint32_t layerMask = kDefaultRaycastLayers,
                              ColliderId ignore = {}) const;

  // Ray casts made so far (tests and benchmarks count them).
  [[nodiscard]] std::uint64_t raycastCount() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

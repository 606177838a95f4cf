/*
 * Turns the fields of box, sphere, capsule and mesh colliders into shapes for physics and into
 * level geometry for the navigation mesh. worldShape applies the object's scale but leaves out its
 * rotation and position; addLevelGeometry adds those, since the level is in world space. Spheres
 * and capsules share the base class's boxed version, while boxes and meshes supply their own. A
 * mesh is checked in engineAwake, and both of its outputs rely on that result.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"

namespace engine {

void Collider::describe(ClassBuilder<Collider>& c) {
  c.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center).field("isStatic", &Collider::isStatic);
}

void Collider::engineEnable() { Physics::of(engine()).add(*this); }
void Collider::engineDisable() { Physics::of(engine()).remove(*this); }
void Collider::engineDestroy() { Physics::of(engine()).destroyed(*this); }

Rigidbody* Collider::attachedRigidbody() const { return object().getComponent<Rigidbody>(); }

void Collider::addLevelGeometry(LevelGeometry& level) const {
  // Round shapes stand in the mesh as the box around them.
  Shape shape;
  glm::vec3 offset;
  // worldShape is not const because the mesh collider caches its result in it, hence the cast.
  // Size and offset come back already scaled, so only rotation and position are applied below.
  if (!const_cast<Collider*>(this)->worldShape(transform().lossyScale(), shape, offset)) return;
  glm::vec3 half(shape.radius);
  // A capsule shorter than its own diameter still reaches a full radius each way, hence the max.
  // Radius 0.5 and height 2 along y give half extents of 0.5, 1, 0.5.
  if (shape.type == ShapeType::Capsule) half[shape.axis] = std::max(shape.radius, shape.height * 0.5f);
  level.addBox(transform().position() + transform().rotation() * offset, half, transform().rotation());
}

namespace {
glm::vec3 absScale(const glm::vec3& s) { return glm::abs(s); }
}  // namespace

// --- box ----------------------------------------------------------------------------------

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
  c.inherit<Collider>().field("size", &BoxCollider::size).validate(&BoxCollider::fault);
}
// The world takes the size's magnitude; a flat box is left out.
std::string BoxCollider::fault() const {
  return size.x != 0 && size.y != 0 && size.z != 0 ? "" : "size: a box needs three sizes other than 0";
}
OUTPOST_COMPONENT(BoxCollider)

bool BoxCollider::worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) {
  // The magnitude is taken because a mirrored object has a negative scale: size 2, 1, 4 at scale
  // 1, -2, 1 gives half extents 1, 1, 2. The offset keeps the sign, so the centre moves to the
  // mirrored side.
  shape = Shape::box(glm::abs(size * scale) * 0.5f);
  offset = center * scale;
  return true;
}

// The base version builds its box from a radius, so a box hands over its own three half extents.
void BoxCollider::addLevelGeometry(LevelGeometry& level) const {
  const glm::vec3 scale = transform().lossyScale();
  level.addBox(transform().position() + transform().rotation() * (center * scale), glm::abs(size * scale) * 0.5f,
               transform().rotation());
}

// --- sphere -------------------------------------------------------------------------------

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
  c.inherit<Collider>().field("radius", &SphereCollider::radius).validate(&SphereCollider::fault);
}
std::string SphereCollider::fault() const { return radius > 0 ? "" : "radius: a sphere needs a positive radius"; }
OUTPOST_COMPONENT(SphereCollider)

bool SphereCollider::worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) {
  const glm::vec3 s = absScale(scale);
  // A sphere cannot be stretched, so the largest axis decides and the shape covers the scaled
  // object: radius 0.5 at scale 1, 3, 2 becomes 1.5.
  shape = Shape::sphere(radius * std::max({s.x, s.y, s.z}));
  offset = center * scale;
  return true;
}

// --- capsule ------------------------------------------------------------------------------

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
  c.inherit<Collider>()
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction)
      .validate(&CapsuleCollider::fault);
}
std::string CapsuleCollider::fault() const {
  if (!(radius > 0)) return "radius: a capsule needs a positive radius";
  return direction >= 0 && direction <= 2 ? "" : "direction: 0 (x), 1 (y) or 2 (z)";
}
OUTPOST_COMPONENT(CapsuleCollider)

bool CapsuleCollider::worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) {
  // Clamped because the axis indexes the scale vector below, and a direction set from code may be
  // out of range.
  const int axis = std::clamp(direction, 0, 2);
  const glm::vec3 s = absScale(scale);
  // The two axes other than the capsule's own; for y (1) these are z and x. Radius 0.5 and height
  // 2 at scale 1, 2, 3 give radius 1.5 and height 4.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  shape = Shape::capsule(radius * across, height * s[axis], axis);
  offset = center * scale;
  return true;
}

// --- mesh ---------------------------------------------------------------------------------

void MeshCollider::describe(ClassBuilder<MeshCollider>& c) {
  c.inherit<Collider>()
      .field("vertices", &MeshCollider::vertices)
      .field("triangles", &MeshCollider::triangles)
      .field("boxes", &MeshCollider::boxes)
      .validate(&MeshCollider::fault);
}
OUTPOST_COMPONENT(MeshCollider)

std::string MeshCollider::fault() const {
  if (triangles.size() % 3 != 0) return "triangles need three vertex indices each";
  for (int i : triangles)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size())
      return "a triangle names vertex " + std::to_string(i) + " of " + std::to_string(vertices.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& b = boxes[i];
    // The length is tested first, so that b[3] to b[5] are read only when they exist.
    if ((b.size() != 6 && b.size() != 7) || !(b[3] > 0 && b[4] > 0 && b[5] > 0))
      return "box " + std::to_string(i) + " needs centre x y z, a positive size x y z and an optional turn about y";
  }
  if (triangles.empty() && boxes.empty()) return "no triangles and no boxes";
  return "";
}

// A scene refuses a faulty mesh when it loads; one made in code is left out here, said once.
void MeshCollider::engineAwake() {
  if (std::string f = fault(); !f.empty()) {
    log::error("MeshCollider on '" + object().name + "': " + f + "; the mesh is left out");
    faulty_ = true;
  }
}

namespace {
// The seventh number is a turn in degrees; a box of six numbers gets the identity rotation (w
// comes first in glm::quat).
glm::quat boxTurn(const std::vector<float>& b) {
  return b.size() == 7 ? glm::angleAxis(glm::radians(b[6]), glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
}
}  // namespace

bool MeshCollider::worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) {
  if (faulty_) return false;
  // Later calls reuse the mesh and ignore the scale they are given, as well as any edits to the
  // arrays.
  if (!meshBuilt_) {
    // Level geometry does not change its scale; the mesh is made once in the object's frame.
    meshBuilt_ = true;
    mesh_ = {};
    // The centre is baked into the vertices and boxes before scaling, which is why the offset
    // returned below is zero. Adding it there too would shift the mesh twice.
    for (const glm::vec3& v : vertices) mesh_.vertices.push_back((v + center) * scale);
    for (int i : triangles) mesh_.indices.push_back(static_cast<std::uint32_t>(i));
    for (const auto& b : boxes)
      mesh_.addBox((glm::vec3(b[0], b[1], b[2]) + center) * scale, glm::abs(glm::vec3(b[3], b[4], b[5]) * scale) * 0.5f,
                   boxTurn(b));
  }
  shape = Shape::triangles(mesh_);
  offset = glm::vec3(0.0f);
  return true;
}

// Works from the original arrays rather than the cached mesh, so it does not depend on worldShape
// having run, and it uses the transform as it stands now.
void MeshCollider::addLevelGeometry(LevelGeometry& level) const {
  if (faulty_) return;
  const Transform& t = transform();
  // Taken before this mesh's vertices are appended, since its indices count from its own first
  // vertex. With 8 vertices already in the level, index 2 becomes 10.
  const auto base = static_cast<std::uint32_t>(level.triangles.vertices.size());
  for (const glm::vec3& v : vertices) level.triangles.vertices.push_back(t.transformPoint(v + center));
  for (int i : triangles) level.triangles.indices.push_back(base + static_cast<std::uint32_t>(i));
  const glm::vec3 scale = t.lossyScale();
  // The box's own turn is applied first and the object's rotation after it, so the order of the
  // product matters. Sizes are full lengths and are halved here: 4 at scale 2 gives a half extent
  // of 4.
  for (const auto& b : boxes)
    level.addBox(t.transformPoint(glm::vec3(b[0], b[1], b[2]) + center), glm::abs(glm::vec3(b[3], b[4], b[5]) * scale) * 0.5f,
                 t.rotation() * boxTurn(b));
}

}  // namespace engine

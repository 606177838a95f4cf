// Colliders on scene objects: boxes, spheres, capsules and triangle meshes (level geometry).
// A collider follows its object's world transform (scale included) at every physics step; a
// trigger reports entries to onTriggerEnter of the components on both objects.
//
//   - type: BoxCollider
//     size: [2, 1, 4]
//     center: [0, 0.5, 0]
//     isTrigger: true
//   - type: MeshCollider          # level geometry: triangles and/or solid boxes
//     vertices: [[0, 0, 0], [0, 0, 10], [10, 0, 0]]
//     triangles: [0, 1, 2]
//     boxes: [[5, 1, 5, 2, 2, 2], [0, 2, 8, 10, 4, 1, 30]]   # centre, size, optional turn about y
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace engine {

struct LevelGeometry;
class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // the shape's offset in the object's frame
  bool isStatic = false;   // level geometry: never moves, and the navigation mesh is cut from it
  static void describe(ClassBuilder<Collider>& c);

  [[nodiscard]] ColliderId id() const { return id_; }
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // The shape in world units (the object's scale applied), centre offset included. False when
  // the scene data gives no usable shape (logged once by the collider).
  virtual bool worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) = 0;
  // What the navigation mesh sees of a static collider.
  virtual void addLevelGeometry(LevelGeometry& level) const;

 private:
  friend class Physics;
  void engineEnable() override;
  void engineDisable() override;
  void engineDestroy() override;
  // Only what the physics step reads every frame; what the world was given last (to notice
  // edits of the fields) is kept by the physics service, in the array its step walks.
  ColliderId id_;
  std::int32_t liveIndex_ = -1;  // in the physics service's list of live colliders
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  static void describe(ClassBuilder<BoxCollider>& c);
  [[nodiscard]] std::string fault() const;
  bool worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) override;
  void addLevelGeometry(LevelGeometry& level) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void describe(ClassBuilder<SphereCollider>& c);
  [[nodiscard]] std::string fault() const;
  bool worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // whole length, caps included
  int direction = 1;    // local axis: 0 = x, 1 = y, 2 = z
  static void describe(ClassBuilder<CapsuleCollider>& c);
  [[nodiscard]] std::string fault() const;
  bool worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) override;
};

class MeshCollider : public Collider {
 public:
  MeshCollider() { isStatic = true; }
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;              // three vertex indices each
  std::vector<std::vector<float>> boxes;   // solid boxes: centre x y z, size x y z, [turn about y, degrees]
  static void describe(ClassBuilder<MeshCollider>& c);
  // What makes the mesh unusable ("" when it is sound); the whole mesh is then left out.
  [[nodiscard]] std::string fault() const;
  bool worldShape(const glm::vec3& scale, Shape& shape, glm::vec3& offset) override;
  void addLevelGeometry(LevelGeometry& level) const override;

 private:
  void engineAwake() override;  // checks the data and builds the mesh, before it is registered
  TriangleMesh mesh_;  // vertices, triangles and the boxes' faces, in the object's frame, scaled
  bool meshBuilt_ = false;
  bool faulty_ = false;
};

}  // namespace engine

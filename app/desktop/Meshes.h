// The shapes the world is drawn with, shaped like the common engine primitives so that a mesh
// renderer's "Cube", "Sphere" or "Plane" is the size a scene author expects.
#pragma once

#include "app/desktop/Gl.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace outpost::desktop {

enum class Shape {
  Cube,      // 1 x 1 x 1, centred
  Sphere,    // diameter 1
  Cylinder,  // diameter 1, height 2 (y)
  Capsule,   // diameter 1, height 2 (y), caps included
  Quad,      // 1 x 1 in x-y, facing -z
  Plane,     // 10 x 10 in x-z, facing up
  Lump,      // diameter 1, a sphere of few faces: rocks, foliage, sacks (a quarter of a sphere's triangles)
  Count
};

// Which shape a mesh renderer's mesh name stands for (the game has no mesh files).
[[nodiscard]] Shape shapeForMesh(std::string_view meshName);

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Vertices and triangles on the GPU.
struct Mesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  glm::vec3 centre{0};  // a sphere holding every vertex; a negative radius: not known
  float radius = -1;
  static Mesh upload(const std::vector<Vertex>& vertices, const std::vector<GLuint>& indices);
  void release();
  void draw() const;
};

class Meshes {
 public:
  Meshes();  // needs a current GL context
  ~Meshes();
  Meshes(const Meshes&) = delete;
  Meshes& operator=(const Meshes&) = delete;
  void draw(Shape s) const { meshes_[static_cast<int>(s)].draw(); }
  [[nodiscard]] const Mesh& mesh(Shape s) const { return meshes_[static_cast<int>(s)]; }

 private:
  Mesh meshes_[static_cast<int>(Shape::Count)];
};

}  // namespace outpost::desktop

/*
 * Builds one small indexed mesh per shape on the CPU, uploads each to OpenGL, and picks a shape
 * for a mesh name by looking for words in it. The constructor walks the shape enum, fills a fresh
 * builder for each value and stores the upload at that value's index, so the enum doubles as the
 * array index. Triangles wind counter-clockwise seen from outside, matching their normals.
 * Construction, drawing and destruction all make GL calls, so the context must be current for each
 * of them.
 */
#include "app/desktop/Meshes.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace outpost::desktop {
namespace {

// Collects vertices and triangle indices for one mesh. Each method offsets its indices by the
// vertices already present, so parts can be appended in any order, as the cylinder does with its
// wall and two caps.
struct Builder {
  std::vector<Vertex> v;
  std::vector<GLuint> i;
  // A quad a-b-c-d, counter-clockwise seen from the side its normal points to.
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Taken before the insert: afterwards it would point past the new corners.
    const auto base = static_cast<GLuint>(v.size());
    v.insert(v.end(), {{a, n}, {b, n}, {c, n}, {d, n}});
    i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // A surface of revolution around y: radius and height by ring, normals given.
  void lathe(const std::vector<glm::vec3>& rings /* radius, y, normal angle */, int segments) {
    const auto base = static_cast<GLuint>(v.size());
    for (auto& r : rings)
      for (int s = 0; s <= segments; ++s) {
        // The angle starts at +z and turns towards +x. The last vertex of a ring lands on the
        // first again, so a ring holds segments + 1 vertices and the index loop needs no
        // wrap-around.
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 dir(std::sin(a), 0, std::cos(a));
        const glm::vec3 n = dir * std::cos(r.z) + glm::vec3(0, std::sin(r.z), 0);
        v.push_back({dir * r.x + glm::vec3(0, r.y, 0), n});
      }
    const auto stride = static_cast<GLuint>(segments + 1);
    for (GLuint ring = 0; ring + 1 < rings.size(); ++ring)
      for (GLuint s = 0; s < static_cast<GLuint>(segments); ++s) {
        // b lies one ring further on than a. The winding faces outwards only if the rings are
        // listed from bottom to top.
        const GLuint a = base + ring * stride + s, b = a + stride;
        i.insert(i.end(), {a, a + 1, b + 1, a, b + 1, b});
      }
  }
  void disc(float y, float radius, bool up, int segments) {
    const auto base = static_cast<GLuint>(v.size());
    const glm::vec3 n(0, up ? 1 : -1, 0);
    v.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      v.push_back({{std::sin(a) * radius, y, std::cos(a) * radius}, n});
    }
    // A fan around the centre vertex at base; the rim starts at base + 1. The downward disc swaps
    // the two rim corners so that it faces down.
    for (GLuint s = 0; s < static_cast<GLuint>(segments); ++s) {
      if (up) i.insert(i.end(), {base, base + 1 + s, base + 2 + s});
      else i.insert(i.end(), {base, base + 2 + s, base + 1 + s});
    }
  }
};

// Each face gets its own four corners, since a shared corner could carry only one normal: 24
// vertices and 36 indices in all.
void cube(Builder& b) {
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float sgn : {-1.0f, 1.0f}) {
      glm::vec3 n(0), u(0), w(0);
      n[axis] = sgn;
      u[(axis + 1) % 3] = 1;
      w[(axis + 2) % 3] = 1;
      // u cross w gives the positive axis, so the negative face swaps them to keep its winding
      // outward.
      if (sgn < 0) std::swap(u, w);
      const glm::vec3 c = n * h;
      b.quad(c - u * h - w * h, c + u * h - w * h, c + u * h + w * h, c - u * h + w * h, n);
    }
}

// Rings from the bottom pole to the top of a sphere of radius r, centred at height y.
void hemisphereRings(std::vector<glm::vec3>& rings, float r, float y, bool top, int steps) {
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    // Latitude serves as the normal angle too. With 3 steps the bottom half gives -90, -60, -30
    // and 0 degrees, and the top half 0, 30, 60 and 90, so both halves include the equator.
    const float lat = top ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
    rings.push_back({r * std::cos(lat), y + r * std::sin(lat), lat});
  }
}

}  // namespace

// The first matching word wins, so the order of the tests matters: "Flagpole_Plane" becomes a
// cylinder because "pole" is tested before "plane". Case is ignored, and a name with no known
// word, or an empty one, gives a cube.
Shape shapeForMesh(std::string_view meshName) {
  std::string n(meshName);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  if (has("lump")) return Shape::Lump;
  if (has("sphere") || has("ball")) return Shape::Sphere;
  if (has("capsule")) return Shape::Capsule;
  if (has("cylinder") || has("barrel") || has("pole")) return Shape::Cylinder;
  if (has("plane") || has("decal") || has("ground") || has("floor")) return Shape::Plane;
  if (has("quad") || has("flash") || has("billboard")) return Shape::Quad;
  return Shape::Cube;
}

Meshes::Meshes() {
  constexpr int kSeg = 16;
  for (int s = 0; s < static_cast<int>(Shape::Count); ++s) {
    Builder b;
    switch (static_cast<Shape>(s)) {
      case Shape::Cube:
        cube(b);
        break;
      case Shape::Sphere: {
        std::vector<glm::vec3> rings;
        hemisphereRings(rings, 0.5f, 0, false, 6);
        // Drops the lower half's equator, which the upper half adds again; keeping both would make
        // a band of triangles with no area. 7 + 7 - 1 leaves 13 rings.
        rings.pop_back();
        hemisphereRings(rings, 0.5f, 0, true, 6);
        b.lathe(rings, kSeg);
        break;
      }
      case Shape::Lump: {
        std::vector<glm::vec3> rings;
        hemisphereRings(rings, 0.5f, 0, false, 3);
        rings.pop_back();
        hemisphereRings(rings, 0.5f, 0, true, 3);
        b.lathe(rings, 8);
        break;
      }
      case Shape::Cylinder:
        // The wall's normals stay horizontal, and the caps bring their own rim vertices, which
        // keeps the edge sharp.
        b.lathe({{0.5f, -1, 0}, {0.5f, 1, 0}}, kSeg);
        b.disc(1, 0.5f, true, kSeg);
        b.disc(-1, 0.5f, false, kSeg);
        break;
      case Shape::Capsule: {
        std::vector<glm::vec3> rings;
        // Both equators stay here: they sit at -0.5 and 0.5, and the band between them is the
        // straight wall. The whole runs from -1 to 1 in height.
        hemisphereRings(rings, 0.5f, -0.5f, false, 4);
        hemisphereRings(rings, 0.5f, 0.5f, true, 4);
        b.lathe(rings, kSeg);
        break;
      }
      case Shape::Quad:
        // Faces -z, so its first corner, at +x, is the lower left one for a viewer on that side.
        b.quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
        break;
      case Shape::Plane:
        b.quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
        break;
      case Shape::Count:
        break;
    }
    meshes_[s] = Mesh::upload(b.v, b.i);
  }
  glBindVertexArray(0);
}

Meshes::~Meshes() {
  for (auto& m : meshes_) m.release();
}

Mesh Mesh::upload(const std::vector<Vertex>& vertices, const std::vector<GLuint>& indices) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // The vertex array records this binding, so it must be bound first and stay bound until the
  // setup ends; draw() then needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Captures the buffer bound to GL_ARRAY_BUFFER at this moment. The null offset relies on the
  // position being at the start of Vertex.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  m.count = static_cast<GLsizei>(indices.size());
  glBindVertexArray(0);
  return m;
}

void Mesh::release() {
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
  *this = {};
}

// Leaves its vertex array bound, so a later element buffer binding would change this mesh unless
// another array is bound first.
void Mesh::draw() const {
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace outpost::desktop

// The world as the cameras see it, drawn from what the engine models: mesh renderers with their
// material tint, characters as figures coloured and posed by their animator's state, blood
// decals, goal markers and the colliders of the level. The last screen camera in depth order
// fills the screen (each clears what the ones before it drew); cameras with a target texture
// draw into that texture, which GUI passes may show. Fog follows each camera's own switch.
#pragma once

#include "app/desktop/Gl.h"
#include "app/desktop/Meshes.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class Camera;
class SceneObject;
class MeshCollider;
class MeshRenderer;
}

namespace outpost::desktop {

class Pictures;

class WorldRenderer {
 public:
  WorldRenderer();  // needs a current GL context
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Draws this frame's cameras: render textures first (into `pictures`), then the screen.
  void render(engine::Engine& eng, int width, int height, Pictures& pictures);

  // Shapes drawn in the last frame (for the frame-time report).
  [[nodiscard]] size_t drawnItems() const { return items_.size(); }
  // Main-thread CPU seconds the last frame spent working out what each object shows (the part
  // of the world's frame that is the game's own work, not the GL driver's).
  [[nodiscard]] double gatherSeconds() const { return gatherSeconds_; }
  // The screen camera's view and projection of the last frame; null when none drew the screen.
  [[nodiscard]] const glm::mat4* screenViewProj() const { return hasScreen_ ? &screenViewProj_ : nullptr; }

  enum class Blend { Opaque, Alpha, Additive };
  enum class MeshKind { Primitive, Gun, Helicopter, Vehicle, Tree, Person, Unknown };
  struct Item {
    glm::mat4 model;
    glm::vec4 color;
    Shape shape;
    Blend blend;
    bool lit;
    const Mesh* mesh = nullptr;  // level triangles instead of the shape
  };

 private:
  struct LevelMesh {  // a mesh collider's triangles, uploaded once
    engine::Ref<engine::MeshCollider> owner;
    Mesh mesh;
  };
  struct Target {
    std::string name;
    GLuint fbo = 0, color = 0, depth = 0;
  };
  void gather(engine::Engine& eng);
  void addObject(engine::SceneObject& o, float time);
  void addCharacter(engine::SceneObject& o, const std::string& state, float stateTime);
  // False when the object has no visible collider.
  bool addColliders(engine::SceneObject& o, const engine::MeshRenderer* renderer);
  void addStandIn(engine::SceneObject& o, MeshKind kind, glm::vec4 color, float time);
  const Mesh* levelMesh(engine::MeshCollider& c);
  // Returns the camera's view and projection.
  glm::mat4 drawCamera(const engine::Camera& cam, bool fog, float fieldOfView, int width, int height);
  Target& target(const std::string& name);

  Meshes meshes_;
  GLuint program_ = 0;
  GLint uViewProj_ = -1, uFog_ = -1, uFogColor_ = -1, uCamera_ = -1, uFogDensity_ = -1;
  // What each drawn shape hands the shaders (instance attributes 2..10).
  struct Instance {
    glm::mat4 model;
    glm::vec4 normal[3];  // the normal matrix's columns
    glm::vec4 color;      // additive ones premultiplied
    glm::vec4 look;       // x: lit, y: round
  };
  GLuint instanceBuffer_ = 0;
  std::vector<Instance> instances_;
  std::vector<Item> items_;
  std::vector<std::pair<float, size_t>> order_;  // opaque items by distance, reused
  std::vector<engine::Camera*> cameras_;
  std::vector<Target> targets_;
  glm::mat4 screenViewProj_{1};
  bool hasScreen_ = false;
  double gatherSeconds_ = 0;
  std::vector<std::unique_ptr<LevelMesh>> levelMeshes_;
};

}  // namespace outpost::desktop

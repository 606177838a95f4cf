// The world as the cameras see it, drawn from what the engine models: mesh renderers with their
// material tint, characters as figures coloured and posed by their animator's state, blood
// decals, goal markers and the colliders of the level. The last screen camera in depth order
// fills the screen (each clears what the ones before it drew); cameras with a target texture
// draw into that texture, which GUI passes may show. Fog follows each camera's own switch.
#pragma once

#include "app/desktop/FoundComponents.h"
#include "app/desktop/Gl.h"
#include "app/desktop/Impacts.h"
#include "app/desktop/Meshes.h"
#include "app/desktop/Models.h"
#include "app/desktop/Surfaces.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class Camera;
class SceneObject;
class MeshCollider;
class MeshRenderer;
class Light;
class Sky;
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

  // What the quality setting trades for speed: the sun's shadows, and the share of the window's
  // resolution the world is drawn at (the 2-D layers always take the whole).
  struct Quality {
    bool shadows = true;
    float resolution = 1;
  };
  // The player's "Picture quality": 2 (high) the full look; 1 (medium) without the sun's
  // shadows; 0 (low) also draws the world at two thirds of the window's resolution.
  static Quality preset(int level) {
    return level >= 2 ? Quality{} : level == 1 ? Quality{false, 1} : Quality{false, 2.0f / 3.0f};
  }
  void setQuality(Quality q) { quality_ = q; }
  [[nodiscard]] Quality quality() const { return quality_; }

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
    Surface surface = Surface::None;  // a painted surface, tinted by the colour
    bool casts = true;                // into the sun's shadow map (not the ground slabs under everything)
    bool viewModel = false;           // the player's own weapon in first person
    bool moving = false;              // a figure's part, a gun, a rotor: cast into the sun's map every frame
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
  struct Kept;
  Kept& kept(engine::Handle h);
  // `k` with its look worked out again if a name it came from changed.
  Kept& named(Kept& k, const engine::SceneObject& o, const engine::MeshRenderer* r);
  struct NameChain;
  // The version of the names (and parents) from the object up to its root, as of this frame.
  std::uint64_t nameChain(const engine::SceneObject& o);
  // The object's world matrix (position, rotation, scale), kept while it and its parents stand still.
  const glm::mat4& world(const engine::SceneObject& o, Kept& k);
  void addObject(engine::SceneObject& o, Kept& k, float time);
  void addCharacter(engine::SceneObject& o, Kept& names, const std::string& state, float stateTime);
  void addParts(const glm::mat4& world, const std::vector<Part>& parts, bool viewModel);
  void addGun(engine::SceneObject& o, const std::vector<Part>& parts);
  // False when the object has no visible collider.
  bool addColliders(engine::SceneObject& o, const engine::MeshRenderer* renderer, Kept& k);
  void addStandIn(engine::SceneObject& o, Kept& k, MeshKind kind, glm::vec4 color, float time);
  const Mesh* levelMesh(engine::MeshCollider& c);
  // The frame's lights and sky from the scene.
  void light(engine::Engine& eng);
  [[nodiscard]] glm::mat4 sunMatrix(glm::vec3 eye, glm::vec3 forward) const;
  // Returns the camera's view and projection. Only the screen's camera draws the player's own gun.
  glm::mat4 drawCamera(const engine::Camera& cam, bool fog, float fieldOfView, int width, int height, bool shadows,
                       bool screen);
  void releaseScaled();
  void drawScope(int width, int height);
  static constexpr float kScopeFieldOfView = 20;  // degrees: a zoom this narrow is the sniper's scope
  // Degrees: the widest view the player's own gun is drawn under (the kit places it for this).
  static constexpr float kViewModelFieldOfView = 60;
  Target& target(const std::string& name);
  // Where a program's uniforms are, asked of the driver once per program (the driver's search
  // by name is dear, and a frame sets some sixty uniforms for each camera).
  enum Uniform : int {
    kAmbientGround, kAmbientSky, kAspect, kCamera, kCloudCover, kClouds, kFog, kFogFall, kInvViewProj, kPointColor,
    kPointCount, kPointPos, kShadow, kShadowMap, kSky, kSkyGround, kSkyHorizon, kSkyTop, kSpotColor, kSpotDir,
    kSpotPos, kSun, kSunColor, kSunDir, kSunSize, kSurfaces, kTime, kViewProj, kUniformCount
  };
  GLint uniform(GLuint program, Uniform u);
  std::vector<std::pair<GLuint, std::array<GLint, kUniformCount>>> uniforms_;

  static constexpr int kMaxPoints = 4;
  // Light and sky of this frame (linear colours where lit surfaces use them, sRGB for the sky).
  struct Environment {
    glm::vec3 sunDir = glm::normalize(glm::vec3(0.35f, 0.9f, -0.25f));  // towards the sun
    glm::vec3 sun{2.0f, 1.85f, 1.6f};
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
    bool sunShadows = true;
    glm::vec3 top{0.36f, 0.55f, 0.82f}, horizon{0.66f, 0.76f, 0.86f}, ground{0.36f, 0.34f, 0.28f};
    float clouds = 0.3f, sunSize = 1;
    glm::vec3 ambientSky{0}, ambientGround{0};
    glm::vec4 spotPos{0}, spotDir{0};
    glm::vec3 spotColor{0};
    int points = 0;
    glm::vec4 pointPos[kMaxPoints]{};
    glm::vec3 pointColor[kMaxPoints]{};
  };
  struct Flash {
    glm::vec3 position, color;
  };
  struct Scaled {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  Meshes meshes_;
  ImpactEffects impacts_;
  SurfaceTextures surfaces_;
  GLuint programs_[8]{}, skyProgram_ = 0, shadowProgram_ = 0, emptyVao_ = 0;
  GLuint stillFbo_ = 0, stillMap_ = 0;
  std::uint64_t stillHash_ = 0;  // of what the map of still things holds
  GLuint shadowFbo_ = 0, shadowMap_ = 0, backdropProgram_ = 0, scopeProgram_ = 0, skyFbo_ = 0, skyTexture_ = 0;
  Scaled scaled_;
  Quality quality_;
  Environment env_;
  std::vector<Flash> flashes_;
  FoundComponents<engine::Light, engine::Sky> lights_;  // every light and sky, kept between frames
  // A figure's blend and stride, a weapon's recoil and reload, by the handle of what they belong to.
  struct Figure {
    std::string state;
    Pose from, last;
    float since = 0, stride = 0;
    float hitAt = -10, at = 0, crouch = 0;  // when a shot struck it; the last frame's time; how far down (0..1)
    glm::vec3 position{0};
    bool seen = false;
    long frame = 0;
  };
  struct Motion {
    int shots = 0;
    bool reloading = false;
    float kickAt = -10, reloadAt = -10;
    long frame = 0;
  };
  std::unordered_map<std::uint64_t, Figure> figures_;
  std::unordered_map<std::uint64_t, Motion> motions_;
  std::vector<Kept> kept_;  // by handle slot
  std::vector<NameChain> chains_;  // by handle slot
  std::uint64_t nameVersions_ = 0;
  std::uint64_t seenAt_ = 0;  // the move count at the start of this frame's gather
  std::vector<Part> parts_;
  long frame_ = 0;
  glm::vec3 lastEye_{0};
  float time_ = 0;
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
  // An item's place in the drawing order before its distance: see-through last, the player's gun
  // apart, shadowless, in view or in the sun, moving, then by mesh and shape (runs drawn at once).
  using Group = std::tuple<bool, bool, bool, std::uint8_t, bool, const Mesh*, int>;
  std::vector<Group> groups_;  // by item, for the frame's sort
  // Per item of a camera's frame: in its view, in the sun's shadow map (neither: left out).
  static constexpr std::uint8_t kInView = 1, kInSun = 2;
  std::vector<std::uint8_t> reach_;
  std::vector<engine::Camera*> cameras_;
  std::vector<Target> targets_;
  glm::mat4 screenViewProj_{1};
  bool hasScreen_ = false;
  double gatherSeconds_ = 0;
  std::vector<std::unique_ptr<LevelMesh>> levelMeshes_;
};

}  // namespace outpost::desktop

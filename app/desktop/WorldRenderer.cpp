#include "app/desktop/WorldRenderer.h"

#include "app/desktop/Pictures.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <tuple>
#include <span>
#include <utility>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include <time.h>

namespace outpost::desktop {
namespace {

const glm::vec3 kSky{0.56f, 0.68f, 0.80f};
constexpr int kTargetSize = 512;  // render textures (the minimap)

// Every shape is drawn instanced, one draw per shape (the software renderer pays dearly per
// draw): the instance carries its matrices, colour and look. Light is worked out per vertex
// (the shapes are flat-faced, so nothing is lost) and fog per pixel.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iNormal0;
layout(location = 7) in vec4 iNormal1;
layout(location = 8) in vec4 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iLook;  // x: lit, y: round (1 a disc on a quad, 2 on a plane)
uniform mat4 uViewProj;
out vec3 vColor;
out vec3 vWorld;
out vec3 vLocal;
out float vAlpha;
flat out int vRound;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vLocal = aPos;
  vec4 w = model * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vec3 c = iColor.rgb;
  if (iLook.x > 0.5) {
    vec3 n = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal);
    float sun = max(dot(n, vec3(0.35, 0.9, -0.25)), 0.0);
    c *= 0.30 + 0.15 * (0.5 + 0.5 * n.y) + 0.65 * sun;
  }
  vColor = c;
  vAlpha = iColor.a;
  vRound = int(iLook.y + 0.5);
  gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vColor;
in vec3 vWorld;
in vec3 vLocal;
in float vAlpha;
flat in int vRound;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamera;
out vec4 outColor;
void main() {
  vec3 c = vColor;
  if (uFog != 0) {
    vec3 v = vWorld - uCamera;
    float d2 = dot(v, v) * uFogDensity * uFogDensity;
    c = mix(uFogColor, c, exp(-d2));
  }
  float a = vAlpha;
  if (vRound != 0) {
    float r = vRound == 1 ? length(vLocal.xy) * 2.0 : length(vLocal.xz) / 5.0;
    float k = clamp(1.0 - r, 0.0, 1.0);
    k = vRound == 1 ? k * k : smoothstep(0.0, 0.15, k);
    c *= vRound == 1 ? k : 1.0;  // additive flashes fade by colour, decals by cover
    a *= k;
  }
  outColor = vec4(c, a);
}
)";

GLuint compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[1024];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    engine::log::error(std::string("desktop: shader: ") + buf);
  }
  return s;
}

bool contains(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

// A colour per animation state, so that a glance tells what a character is doing.
glm::vec3 stateColor(const std::string& state) {
  struct Rule {
    const char* word;
    glm::vec3 color;
  };
  static constexpr Rule rules[] = {
      {"die", {0.25f, 0.22f, 0.22f}},    {"dead", {0.25f, 0.22f, 0.22f}}, {"shoot", {0.85f, 0.18f, 0.12f}},
      {"fire", {0.85f, 0.18f, 0.12f}},   {"attack", {0.85f, 0.18f, 0.12f}}, {"aim", {0.92f, 0.52f, 0.12f}},
      {"reload", {0.58f, 0.32f, 0.78f}}, {"run", {0.90f, 0.80f, 0.15f}},  {"walk", {0.30f, 0.70f, 0.30f}},
      {"strafe", {0.30f, 0.65f, 0.65f}}, {"idle", {0.35f, 0.45f, 0.62f}}, {"stand", {0.35f, 0.45f, 0.62f}},
  };
  for (auto& r : rules)
    if (contains(state, r.word)) return r.color;
  const auto h = static_cast<unsigned>(std::hash<std::string>{}(state));
  return {0.3f + 0.5f * static_cast<float>(h & 0xff) / 255.0f, 0.3f + 0.5f * static_cast<float>((h >> 8) & 0xff) / 255.0f,
          0.3f + 0.5f * static_cast<float>((h >> 16) & 0xff) / 255.0f};
}

bool hasClass(const engine::SceneObject& o, std::string_view name) {
  for (auto& c : o.components())
    if (c->className() == name) return true;
  return false;
}

glm::mat4 worldMatrix(const engine::SceneObject& o) {
  const engine::Transform& t = o.transform;
  return glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
         glm::scale(glm::mat4(1), t.lossyScale());
}

// What a mesh name stands for: one of the common primitives, a stand-in built of them, or
// nothing known (then the object's colliders give its shape).
WorldRenderer::MeshKind meshKind(std::string_view mesh) {
  using K = WorldRenderer::MeshKind;
  static constexpr std::pair<const char*, K> words[] = {
      {"cube", K::Primitive},   {"box", K::Primitive},     {"sphere", K::Primitive},   {"ball", K::Primitive},
      {"capsule", K::Primitive}, {"cylinder", K::Primitive}, {"plane", K::Primitive},   {"quad", K::Primitive},
      {"decal", K::Primitive},  {"flash", K::Primitive},   {"billboard", K::Primitive}, {"heli", K::Helicopter},
      {"chopper", K::Helicopter}, {"truck", K::Vehicle},   {"car", K::Vehicle},       {"jeep", K::Vehicle},
      {"vehicle", K::Vehicle},  {"tank", K::Vehicle},      {"tree", K::Tree},         {"palm", K::Tree},
      {"rifle", K::Gun},        {"gun", K::Gun},           {"pistol", K::Gun},        {"weapon", K::Gun},
      {"soldier", K::Person},   {"civilian", K::Person},   {"villain", K::Person},    {"character", K::Person},
      {"human", K::Person},
  };
  for (auto& [w, k] : words)
    if (contains(mesh, w)) return k;
  return K::Unknown;
}

// A colour for a material or object that was given none, from what it is called.
bool namedColor(std::string_view name, glm::vec3& out) {  // `out` is left alone when nothing matches
  struct Rule {
    const char* word;
    glm::vec3 color;
  };
  static constexpr Rule rules[] = {
      {"blood", {0.45f, 0.02f, 0.03f}}, {"gun", {0.16f, 0.16f, 0.18f}},     {"metal", {0.5f, 0.52f, 0.55f}},
      {"heli", {0.33f, 0.38f, 0.25f}},  {"army", {0.33f, 0.38f, 0.25f}},    {"soldier", {0.35f, 0.40f, 0.30f}},
      {"ground", {0.42f, 0.52f, 0.30f}}, {"terrain", {0.42f, 0.52f, 0.30f}}, {"grass", {0.40f, 0.58f, 0.28f}},
      {"sand", {0.76f, 0.68f, 0.48f}},  {"floor", {0.50f, 0.48f, 0.44f}},   {"road", {0.30f, 0.30f, 0.32f}},
      {"water", {0.25f, 0.42f, 0.65f}}, {"tree", {0.20f, 0.42f, 0.18f}},    {"rock", {0.48f, 0.47f, 0.45f}},
      {"stone", {0.48f, 0.47f, 0.45f}}, {"crate", {0.55f, 0.40f, 0.22f}},   {"wood", {0.55f, 0.40f, 0.22f}},
      {"barrel", {0.45f, 0.20f, 0.15f}}, {"car", {0.35f, 0.38f, 0.45f}},    {"wall", {0.70f, 0.64f, 0.52f}},
      {"concrete", {0.60f, 0.60f, 0.58f}}, {"house", {0.72f, 0.62f, 0.48f}}, {"building", {0.66f, 0.62f, 0.56f}},
      {"roof", {0.55f, 0.25f, 0.20f}},
  };
  for (auto& r : rules)
    if (contains(name, r.word)) {
      out = r.color;
      return true;
    }
  return false;
}

// Everything the looks take from a name (an object's, a tag, a mesh's, a material's, an animation
// state's), worked out once per distinct name: the word searches are far too slow to repeat for
// every object every frame. Names rarely change, but one that does simply gets its own entry.
struct NameLook {
  bool named = false;  // namedColor found a word; `color` is its colour
  glm::vec3 color{0.5f};
  WorldRenderer::MeshKind kind = WorldRenderer::MeshKind::Unknown;
  Shape shape = Shape::Cube;  // of a primitive mesh so named
  std::uint8_t boxKinds = 0;  // the box words it has: 1 ground, 2 wall, 4 cover
  bool additiveMaterial = false, additiveMesh = false;
  bool figure = false;  // a mesh of an ordinary soldier, civilian or the player
  glm::vec3 stateColor{0.5f};
  bool dying = false, moving = false, aiming = false, running = false;
  unsigned hash = 0;
};

constexpr const char* kGroundWords[] = {"ground", "terrain", "grass", "sand", "floor", "road"};
constexpr const char* kWallWords[] = {"rock", "wall", "stone", "cliff", "concrete", "building"};
constexpr const char* kCoverWords[] = {"crate", "wood", "sandbag", "box", "barrel", "cover"};

NameLook nameLook(std::string_view name) {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
  };
  static std::unordered_map<std::string, NameLook, Hash, std::equal_to<>> memo;  // main thread only
  if (auto it = memo.find(name); it != memo.end()) return it->second;
  if (memo.size() >= 8192) memo.clear();  // names made on the fly never pile up
  NameLook l;
  l.named = namedColor(name, l.color);
  l.kind = meshKind(name);
  l.shape = shapeForMesh(name);
  auto any = [&](std::span<const char* const> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return contains(name, w); });
  };
  l.boxKinds = static_cast<std::uint8_t>((any(kGroundWords) ? 1 : 0) | (any(kWallWords) ? 2 : 0) | (any(kCoverWords) ? 4 : 0));
  l.additiveMaterial = contains(name, "additive") || contains(name, "flash") || contains(name, "particle");
  l.additiveMesh = contains(name, "flash") || contains(name, "muzzle");
  l.figure = contains(name, "soldier") || contains(name, "civilian") || contains(name, "player");
  l.stateColor = stateColor(std::string(name));
  l.dying = contains(name, "die") || contains(name, "dead");
  l.moving = contains(name, "walk") || contains(name, "run") || contains(name, "strafe");
  l.aiming = contains(name, "aim") || contains(name, "shoot") || contains(name, "fire");
  l.running = contains(name, "run");
  l.hash = static_cast<unsigned>(std::hash<std::string>{}(std::string(name)));
  return memo.emplace(std::string(name), l).first->second;
}

glm::vec3 levelColor(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent()) {
    if (const NameLook n = nameLook(p->name); n.named) return n.color;
    if (const NameLook t = nameLook(p->tag); t.named) return t.color;
  }
  const unsigned h = nameLook(o.name).hash;
  return glm::vec3(0.55f, 0.52f, 0.46f) + 0.12f * glm::vec3(static_cast<float>(h & 0xff) / 255.0f - 0.5f,
                                                             static_cast<float>((h >> 8) & 0xff) / 255.0f - 0.5f,
                                                             static_cast<float>((h >> 16) & 0xff) / 255.0f - 0.5f);
}

// The colour a renderer shows: its material's "_Color", else its tint (twice it, as particle
// shaders take it) when the scene set one, else a colour from the material's or object's name.
glm::vec4 materialColor(const engine::MeshRenderer& r, const engine::SceneObject& o) {
  static const engine::Material none;
  const engine::Material& mat = r.materials().empty() ? none : r.materials().front();
  if (mat.hasColor("_Color")) return mat.getColor("_Color");
  const engine::Color tint = mat.hasColor(engine::kTintColor) ? mat.getColor(engine::kTintColor) : r.tintColor;
  if (tint != engine::Color(0.5f, 0.5f, 0.5f, 0.5f)) return glm::clamp(tint * 2.0f, glm::vec4(0), glm::vec4(1));
  if (const NameLook n = nameLook(mat.name); n.named) return {n.color, 1};
  return {levelColor(o), 1};
}

// A level box in a renderer's colours: flat ones are the ground, long ones walls and rock,
// small ones cover; each takes the first material named for its kind.
glm::vec3 boxColor(const engine::MeshRenderer& r, glm::vec3 size) {
  const float flat = size.y, wide = std::max(size.x, size.z);
  const int kind = flat < 0.25f * std::min(size.x, size.z) ? 0 : wide > 8 ? 1 : 2;
  for (const std::string& m : r.materialNames)
    if (const NameLook n = nameLook(m); (n.boxKinds & (1 << kind)) && n.named) return n.color;
  static const char* const fallback[] = {kGroundWords[0], kWallWords[0], kCoverWords[0]};
  return nameLook(fallback[kind]).color;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

glm::mat4 box(glm::vec3 center, glm::vec3 size) {
  return glm::scale(glm::translate(glm::mat4(1), center), size);
}

}  // namespace

WorldRenderer::WorldRenderer() {
  program_ = glCreateProgram();
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uFog_ = glGetUniformLocation(program_, "uFog");
  uFogColor_ = glGetUniformLocation(program_, "uFogColor");
  uFogDensity_ = glGetUniformLocation(program_, "uFogDensity");
  uCamera_ = glGetUniformLocation(program_, "uCamera");
  glGenBuffers(1, &instanceBuffer_);
  items_.reserve(1024);
  instances_.reserve(1024);
}

WorldRenderer::~WorldRenderer() {
  for (auto& m : levelMeshes_) m->mesh.release();
  glDeleteBuffers(1, &instanceBuffer_);
  for (auto& t : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteProgram(program_);
}

void WorldRenderer::addCharacter(engine::SceneObject& o, const std::string& state, float stateTime) {
  const NameLook s = nameLook(state);
  const glm::vec3 body = s.stateColor;
  const glm::vec3 legs = body * 0.55f;
  glm::vec3 skin{0.86f, 0.68f, 0.52f};
  glm::mat4 root = worldMatrix(o);
  // Bulkier bodies for wider capsules (the villains), and a mask of their own colour for those
  // that are no ordinary soldier or civilian.
  if (auto* cap = o.getComponent<engine::CapsuleCollider>()) {
    const float wide = std::clamp(cap->radius / 0.35f, 0.8f, 1.8f);
    root = glm::scale(root, {wide, 1, wide});
  }
  if (auto* r = o.getComponent<engine::MeshRenderer>(); r && !r->mesh.empty() && !nameLook(r->mesh).figure) {
    const unsigned h = nameLook(r->mesh).hash;
    skin = {0.2f + 0.6f * static_cast<float>(h & 0xff) / 255.0f, 0.15f + 0.3f * static_cast<float>((h >> 8) & 0xff) / 255.0f,
            0.2f + 0.6f * static_cast<float>((h >> 16) & 0xff) / 255.0f};
  }
  // Falls backwards over half a second once dying.
  if (s.dying) {
    const float fall = std::min(stateTime / 0.5f, 1.0f);
    root = root * glm::rotate(glm::mat4(1), -glm::half_pi<float>() * fall, {1, 0, 0});
  }
  const bool moving = s.moving, aiming = s.aiming;
  const float swing = moving ? 0.45f * std::sin(stateTime * (s.running ? 11.0f : 6.0f)) : 0;
  auto part = [&](glm::vec3 pivot, glm::vec3 offset, glm::vec3 size, float pitch, glm::vec3 c) {
    const glm::mat4 m = root * glm::translate(glm::mat4(1), pivot) * glm::rotate(glm::mat4(1), pitch, {1, 0, 0}) *
                        box(offset, size);
    items_.push_back({m, glm::vec4(c, 1), Shape::Cube, Blend::Opaque, true});
  };
  part({-0.12f, 0.85f, 0}, {0, -0.42f, 0}, {0.18f, 0.85f, 0.2f}, swing, legs);
  part({0.12f, 0.85f, 0}, {0, -0.42f, 0}, {0.18f, 0.85f, 0.2f}, -swing, legs);
  part({0, 1.17f, 0}, {0, 0, 0}, {0.5f, 0.66f, 0.28f}, 0, body);
  part({0, 1.64f, 0}, {0, 0, 0}, {0.26f, 0.27f, 0.26f}, 0, skin);
  const float arm = aiming ? -glm::half_pi<float>() : -swing;
  part({-0.33f, 1.45f, 0}, {0, -0.3f, 0}, {0.14f, 0.6f, 0.14f}, arm, body * 0.9f);
  part({0.33f, 1.45f, 0}, {0, -0.3f, 0}, {0.14f, 0.6f, 0.14f}, aiming ? arm : swing, body * 0.9f);
  if (aiming)  // the gun, held out front
    part({0.2f, 1.4f, 0}, {0, 0, 0.55f}, {0.08f, 0.1f, 0.5f}, 0, {0.1f, 0.1f, 0.1f});
}

const Mesh* WorldRenderer::levelMesh(engine::MeshCollider& c) {
  for (auto& m : levelMeshes_)
    if (m->owner.get() == &c) return m->mesh.count ? &m->mesh : nullptr;
  // Flat faces, both sides: level triangles come wound either way.
  std::vector<Vertex> v;
  std::vector<GLuint> idx;
  const auto n = static_cast<int>(c.vertices.size());
  for (size_t t = 0; t + 2 < c.triangles.size(); t += 3) {
    const int i0 = c.triangles[t], i1 = c.triangles[t + 1], i2 = c.triangles[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
    const glm::vec3 a = c.vertices[static_cast<size_t>(i0)] + c.center, b = c.vertices[static_cast<size_t>(i1)] + c.center,
                    d = c.vertices[static_cast<size_t>(i2)] + c.center;
    const glm::vec3 cross = glm::cross(b - a, d - a);
    if (glm::length(cross) == 0) continue;
    const glm::vec3 normal = glm::normalize(cross);
    const auto base = static_cast<GLuint>(v.size());
    v.insert(v.end(), {{a, normal}, {b, normal}, {d, normal}, {a, -normal}, {b, -normal}, {d, -normal}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base + 3, base + 5, base + 4});
  }
  auto m = std::make_unique<LevelMesh>();
  m->owner = &c;
  if (!idx.empty()) m->mesh = Mesh::upload(v, idx);
  levelMeshes_.push_back(std::move(m));
  return levelMeshes_.back()->mesh.count ? &levelMeshes_.back()->mesh : nullptr;
}

bool WorldRenderer::addColliders(engine::SceneObject& o, const engine::MeshRenderer* renderer) {
  const glm::mat4 world = worldMatrix(o);
  const glm::vec4 color = renderer ? materialColor(*renderer, o) : glm::vec4(levelColor(o), 1);
  const size_t before = items_.size();
  for (auto& comp : o.components()) {
    auto* c = dynamic_cast<engine::Collider*>(comp.get());
    if (!c || !c->isActiveAndEnabled() || c->isTrigger) continue;
    if (auto* b = dynamic_cast<engine::BoxCollider*>(c)) {
      items_.push_back({world * box(b->center, b->size), color, Shape::Cube, Blend::Opaque, true});
    } else if (auto* s = dynamic_cast<engine::SphereCollider*>(c)) {
      items_.push_back({world * box(s->center, glm::vec3(2 * s->radius)), color, Shape::Sphere, Blend::Opaque, true});
    } else if (auto* k = dynamic_cast<engine::CapsuleCollider*>(c)) {
      // The capsule mesh runs along y; turned onto the collider's axis.
      glm::mat4 m = glm::translate(world, k->center);
      if (k->direction == 0) m = glm::rotate(m, glm::half_pi<float>(), {0, 0, 1});
      if (k->direction == 2) m = glm::rotate(m, glm::half_pi<float>(), {1, 0, 0});
      const float d = 2 * k->radius;
      m = glm::scale(m, {d, std::max(k->height, d) / 2, d});
      items_.push_back({m, color, Shape::Capsule, Blend::Opaque, true});
    } else if (auto* mc = dynamic_cast<engine::MeshCollider*>(c)) {
      for (const std::vector<float>& bx : mc->boxes) {
        if (bx.size() < 6) continue;
        const float turn = bx.size() > 6 ? glm::radians(bx[6]) : 0;
        const glm::vec3 size(bx[3], bx[4], bx[5]);
        const glm::mat4 m = glm::scale(glm::rotate(glm::translate(world, glm::vec3(bx[0], bx[1], bx[2]) + mc->center),
                                                   turn, {0, 1, 0}),
                                       size);
        items_.push_back({m, renderer ? glm::vec4(boxColor(*renderer, size), 1) : color, Shape::Cube, Blend::Opaque, true});
      }
      if (const Mesh* mesh = levelMesh(*mc))
        items_.push_back({world, color, Shape::Cube, Blend::Opaque, true, mesh});
    }
  }
  return items_.size() > before;
}

void WorldRenderer::addStandIn(engine::SceneObject& o, MeshKind kind, glm::vec4 color, float time) {
  const glm::mat4 world = worldMatrix(o);
  auto part = [&](glm::mat4 local, Shape shape, glm::vec3 c) {
    items_.push_back({world * local, glm::vec4(c, color.a), shape, Blend::Opaque, true});
  };
  const glm::vec3 c(color);
  const glm::vec3 dark(0.12f, 0.12f, 0.13f);
  switch (kind) {
    case MeshKind::Gun:
      part(box({0, 0, 0.2f}, {0.07f, 0.12f, 0.75f}), Shape::Cube, c);
      part(box({0, -0.1f, 0.05f}, {0.05f, 0.16f, 0.08f}), Shape::Cube, c);
      break;
    case MeshKind::Helicopter: {
      part(glm::scale(glm::rotate(glm::mat4(1), glm::half_pi<float>(), {1, 0, 0}), {2.2f, 2.6f, 2.2f}), Shape::Capsule, c);
      part(box({0, 0.4f, -4.2f}, {0.35f, 0.35f, 4}), Shape::Cube, c);
      part(box({0, 1.1f, -6.1f}, {0.1f, 1.4f, 0.8f}), Shape::Cube, c);
      const float spin = time * 25.0f;  // the rotor turns in real time, whatever the game's speed
      for (float a : {0.0f, glm::half_pi<float>()})
        part(glm::scale(glm::rotate(glm::translate(glm::mat4(1), {0, 1.45f, 0}), spin + a, {0, 1, 0}), {9, 0.05f, 0.35f}),
             Shape::Cube, dark);
      part(box({-0.9f, -1.3f, 0}, {0.1f, 0.1f, 3.5f}), Shape::Cube, dark);
      part(box({0.9f, -1.3f, 0}, {0.1f, 0.1f, 3.5f}), Shape::Cube, dark);
      break;
    }
    case MeshKind::Vehicle:
      part(box({0, 1.0f, 0}, {2.2f, 1.1f, 4.8f}), Shape::Cube, c);
      part(box({0, 2.0f, 1.3f}, {2.1f, 1.0f, 1.6f}), Shape::Cube, c * 0.85f);
      for (float x : {-1.05f, 1.05f})
        for (float z : {-1.6f, 1.6f})
          part(glm::scale(glm::rotate(glm::translate(glm::mat4(1), {x, 0.45f, z}), glm::half_pi<float>(), {0, 0, 1}),
                          {0.9f, 0.15f, 0.9f}),
               Shape::Cylinder, dark);
      break;
    case MeshKind::Tree:
      part(box({0, 1.5f, 0}, {0.3f, 1.5f, 0.3f}), Shape::Cylinder, {0.35f, 0.24f, 0.14f});
      part(box({0, 4, 0}, {3, 3.2f, 3}), Shape::Sphere, {0.2f, 0.42f, 0.18f});
      break;
    case MeshKind::Person:
      addCharacter(o, "Idle", time);
      break;
    case MeshKind::Primitive:
    case MeshKind::Unknown:
      break;
  }
}

void WorldRenderer::addObject(engine::SceneObject& o, float time) {
  // A character: an animator on a body (a mesh or a collider). Animators elsewhere (a floating
  // text, a UI dialog) animate something else.
  if (auto* a = o.getComponent<engine::Animator>();
      a && (o.getComponent<engine::MeshRenderer>() || o.getComponent<engine::Collider>())) {
    addCharacter(o, a->currentStateName(), a->stateTime());
    return;  // the figure stands for the whole character (its own mesh and collider)
  }
  if (hasClass(o, "BloodPlane")) {
    // Always flat on the ground, a little wider than the decal's scale says, so that it shows.
    const glm::mat4 m = glm::translate(glm::mat4(1), o.transform.position() + glm::vec3(0, 0.02f, 0)) *
                        glm::scale(glm::mat4(1), glm::vec3(o.transform.lossyScale().x * 0.6f, 1, o.transform.lossyScale().x * 0.6f));
    items_.push_back({m, {0.42f, 0.02f, 0.03f, 0.92f}, Shape::Plane, Blend::Alpha, false});
    return;
  }
  if (hasClass(o, "DestDist")) {  // the goal marker: a glowing pillar over a ring
    const float pulse = 0.5f + 0.5f * std::sin(time * 3.0f);
    const glm::vec3 p = o.transform.position();
    items_.push_back({box(p + glm::vec3(0, 2, 0), {2.2f, 2, 2.2f}), {1.0f, 0.8f, 0.2f, 0.12f + 0.08f * pulse},
                      Shape::Cylinder, Blend::Additive, false});
    items_.push_back({box(p + glm::vec3(0, 0.03f, 0), {3.2f, 0.03f, 3.2f}), {1.0f, 0.85f, 0.3f, 0.5f},
                      Shape::Cylinder, Blend::Additive, false});
  }
  auto* r = o.getComponent<engine::MeshRenderer>();
  if (!r) {
    addColliders(o, nullptr);  // no mesh to show: the collider's shape stands for the thing
    return;
  }
  if (!r->isActiveAndEnabled()) return;  // a hidden renderer hides the thing
  const engine::Material& mat = r->material();
  const NameLook mesh = nameLook(r->mesh);
  const bool additive = nameLook(mat.name).additiveMaterial || mesh.additiveMesh;
  glm::vec4 c = materialColor(*r, o);
  if (additive && c.a <= 0.003f) return;  // a flash that has faded out
  const MeshKind kind = additive ? MeshKind::Primitive : mesh.kind;
  if (kind == MeshKind::Unknown) {
    // A mesh the game has no file for: its colliders give the shape (a level), else a small block.
    if (!addColliders(o, r))
      items_.push_back({worldMatrix(o) * box({0, 0.25f, 0}, glm::vec3(0.5f)), c, Shape::Cube, Blend::Opaque, true});
    return;
  }
  if (kind != MeshKind::Primitive) {
    addStandIn(o, kind, c, time);
    return;
  }
  const Blend blend = additive ? Blend::Additive : c.a < 0.999f ? Blend::Alpha : Blend::Opaque;
  items_.push_back({worldMatrix(o), c, mesh.shape, blend, !additive});
}

void WorldRenderer::gather(engine::Engine& eng) {
  items_.clear();
  // Meshes of colliders that went away (a scene switch) are given back.
  std::erase_if(levelMeshes_, [](const std::unique_ptr<LevelMesh>& m) {
    if (m->owner) return false;
    m->mesh.release();
    return true;
  });
  const auto time = static_cast<float>(eng.time.unscaledTime);
  for (auto& o : eng.objects())
    if (o->activeInHierarchy() && !o->destroyed()) addObject(*o, time);
}

WorldRenderer::Target& WorldRenderer::target(const std::string& name) {
  for (auto& t : targets_)
    if (t.name == name) return t;
  Target t{name};
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetSize, kTargetSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kTargetSize, kTargetSize);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  targets_.push_back(t);
  return targets_.back();
}

glm::mat4 WorldRenderer::drawCamera(const engine::Camera& cam, bool fog, float fieldOfView, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(kSky.r, kSky.g, kSky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const engine::Transform& t = cam.object().transform;
  const glm::vec3 eye = t.position();
  // The scene's axes are left-handed (+z forward); GL looks down -z, so z is mirrored.
  const glm::mat4 camWorld = glm::translate(glm::mat4(1), eye) * glm::mat4_cast(t.rotation());
  const glm::mat4 view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(camWorld);
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  const float nearClip = std::max(cam.nearClip, 0.01f);
  const glm::mat4 viewProj =
      glm::perspective(fov, aspect, nearClip, std::max(cam.farClip, nearClip + 0.1f)) * view;

  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(uFog_, fog ? 1 : 0);
  glUniform3fv(uFogColor_, 1, glm::value_ptr(kSky));
  glUniform1f(uFogDensity_, 0.012f);
  glUniform3fv(uCamera_, 1, glm::value_ptr(eye));
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // mirrored z turns the meshes' counter-clockwise faces clockwise

  // Opaque things grouped by shape, near ones first within a shape (what they cover is never
  // shaded); see-through things after them in scene order, without hiding each other.
  order_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    const float key = it.blend == Blend::Opaque ? glm::distance(glm::vec3(it.model[3]), eye) : static_cast<float>(i);
    order_.push_back({key, i});
  }
  auto group = [&](const Item& it) {
    return std::tuple(it.blend != Blend::Opaque, it.blend == Blend::Opaque ? it.mesh : nullptr,
                      it.blend == Blend::Opaque ? static_cast<int>(it.shape) : 0);
  };
  std::sort(order_.begin(), order_.end(), [&](const auto& a, const auto& b) {
    const auto ga = group(items_[a.second]), gb = group(items_[b.second]);
    return ga != gb ? ga < gb : a.first < b.first;
  });
  instances_.clear();
  for (auto [key, i] : order_) {
    const Item& it = items_[i];
    Instance in;
    in.model = it.model;
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(it.model)));
    for (int k = 0; k < 3; ++k) in.normal[k] = glm::vec4(normal[k], 0);
    in.color = it.blend == Blend::Additive ? glm::vec4(glm::vec3(it.color) * it.color.a, 1) : it.color;
    const float round = it.blend == Blend::Opaque || it.mesh ? 0.0f : it.shape == Shape::Quad ? 1.0f
                        : it.shape == Shape::Plane ? 2.0f : 0.0f;
    in.look = {it.lit ? 1.0f : 0.0f, round, 0, 0};
    instances_.push_back(in);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);

  // One instanced draw per run of equal shapes (and blend, for the see-through ones).
  auto drawRun = [&](size_t first, size_t count) {
    const Item& it = items_[order_[first].second];
    const Mesh& mesh = it.mesh ? *it.mesh : meshes_.mesh(it.shape);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 0; a < 9; ++a) {
      glEnableVertexAttribArray(2 + a);
      glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(first * sizeof(Instance) + a * sizeof(glm::vec4)));
      glVertexAttribDivisor(2 + a, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  auto runKey = [&](size_t k) {
    const Item& it = items_[order_[k].second];
    return std::tuple(it.blend != Blend::Opaque, it.mesh, static_cast<int>(it.shape), static_cast<int>(it.blend));
  };
  size_t runStart = 0;
  for (size_t k = 1; k <= order_.size() && !order_.empty(); ++k) {
    if (k < order_.size() && runKey(k) == runKey(runStart)) continue;
    const Item& first = items_[order_[runStart].second];
    if (first.blend != Blend::Opaque) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      if (first.blend == Blend::Additive) glBlendFunc(GL_ONE, GL_ONE);
      else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawRun(runStart, k - runStart);
    runStart = k;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return viewProj;
}

void WorldRenderer::render(engine::Engine& eng, int width, int height, Pictures& pictures) {
  const double cpu0 = threadSeconds();
  gather(eng);
  gatherSeconds_ = threadSeconds() - cpu0;
  cameras_.clear();
  eng.findObjectsOfType<engine::Camera>(cameras_);
  auto cameraFor = [&](const engine::CameraRender& r) -> engine::Camera* {
    for (engine::Camera* c : cameras_)
      if (c->isActiveAndEnabled() && c->object().name == r.camera && c->targetTexture == r.target) return c;
    return nullptr;
  };
  const engine::CameraRender* screen = nullptr;
  for (const engine::CameraRender& r : eng.renderer().lastFrame()) {
    if (r.target.empty()) {
      screen = &r;  // each screen camera clears what earlier ones drew: the last one is what shows
      continue;
    }
    if (engine::Camera* c = cameraFor(r)) {
      Target& t = target(r.target);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      drawCamera(*c, r.fog, r.fieldOfView, kTargetSize, kTargetSize);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      pictures.setRenderTexture(r.target, t.color);
    }
  }
  engine::Camera* c = screen ? cameraFor(*screen) : nullptr;
  hasScreen_ = c != nullptr;
  if (c) {
    screenViewProj_ = drawCamera(*c, screen->fog, screen->fieldOfView, width, height);
  } else {
    // No camera renders: the screen stays black, as it does on the phone.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

}  // namespace outpost::desktop

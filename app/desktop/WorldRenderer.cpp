#include "app/desktop/WorldRenderer.h"

#include "app/desktop/GlProgram.h"
#include "app/desktop/Models.h"
#include "app/desktop/Pictures.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/Weapon.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <optional>
#include <tuple>
#include <span>
#include <utility>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include <time.h>

namespace outpost::desktop {
namespace {

constexpr int kTargetSize = 512;  // render textures (the minimap)
constexpr int kShadowSize = 1024;
constexpr int kSkyWidth = 320, kSkyHeight = 180;
constexpr float kShadowReach = 42;  // metres round the point looked at that the sun's shadow map covers

// Every shape is drawn instanced, one draw per shape (the software renderer pays dearly per
// draw): the instance carries its matrices, colour, surface and look. The shapes are flat-faced,
// so the light that is the same over a face is worked out per vertex, in linear space through a
// filmic curve to sRGB: sky and ground ambient by the normal's height, and the sun, once lit and
// once in shadow. A pixel then only picks between the two by the sun's shadow map (a filtered
// lookup, the receiver pushed along its normal against acne), multiplies its painted surface in,
// adds the player's flashlight and this frame's muzzle flashes, and fades into the sky's colour
// in the direction looked at.
const char* kVertexBody = R"(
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
layout(location = 10) in vec4 iLook;  // x: lit, y: round (1 a glowing disc on a quad, 3 a see-through one, 2 on a plane), z: surface layer + 1, w: tile metres
uniform mat4 uViewProj;
uniform mat4 uShadow;
uniform int uFog;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSun;          // the sun's light (colour times intensity)
out vec3 vLit;              // the colour in full sun (sRGB)
out vec3 vShade;            // the same in shadow
out vec3 vAlbedo;           // linear, for the flashlight and flashes
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vShadowAt;
out vec3 vFogColor;
out vec2 vUv;
out float vAlpha;
flat out int vRound;
flat out int vLitFlag;
flat out float vLayer;

vec3 filmic(vec3 x) {  // a filmic curve that keeps the sun from clipping
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vLocal = aPos;
  vec4 w = model * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vec3 n = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal);
  vNormal = n;
  // Box mapping in the shape's own metres, by its own face: a texture stays on a moving thing.
  vec3 m = aPos * vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz)) / max(iLook.w, 0.01);
  vec3 an = abs(aNormal);
  vUv = an.y >= max(an.x, an.z) ? m.xz : an.x >= an.z ? m.zy : m.xy;
  vLitFlag = int(iLook.x + 0.5);
  vec3 albedo = iColor.rgb * iColor.rgb;  // sRGB to linear, near enough
  vAlbedo = albedo;
  if (vLitFlag != 0) {
    vec3 ambient = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * n.y);
    // Both sides of a face are seen only on thin things; light them as the side facing up.
    float sun = max(dot(n, uSunDir), 0.0);
    vShade = sqrt(filmic(albedo * ambient));
    vLit = sqrt(filmic(albedo * (ambient + uSun * sun)));
  } else {
    vLit = vShade = iColor.rgb;
  }
  // Worked out for every vertex, so that it interpolates truly over a face turning from the sun;
  // where the sun does not reach, lit and shaded are one colour and the lookup changes nothing.
  vec4 s = uShadow * vec4(w.xyz + n * 0.05, 1.0);
  vShadowAt = s.xyz / s.w * 0.5 + 0.5;
  vFogColor = uFog != 0 ? skyColor(normalize(w.xyz - uCamera)) : vec3(0.0);
  vAlpha = iColor.a;
  vRound = int(iLook.y + 0.5);
  vLayer = iLook.z;
  gl_Position = uViewProj * w;
}
)";

const char* kSkyFunction = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;
uniform float uSunSize;
uniform vec3 uCamera;
vec3 skyColor(vec3 d) {
  float h = d.y;
  vec3 c = h > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(h, 0.0, 1.0), 0.55))
                   : mix(uSkyHorizon, uSkyGround, clamp(-h * 3.0, 0.0, 1.0));
  float s = max(dot(d, uSunDir), 0.0);
  float s4 = s * s;
  s4 *= s4;
  float s8 = s4 * s4;
  c += uSunColor * (0.22 * s8 * s8 * s8 + 0.08 * s4) * uSunSize;  // the glow round the sun (powers 24 and 4)
  return c;
}
)";

const char* kFragment = R"(
in vec3 vLit;
in vec3 vShade;
in vec3 vAlbedo;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vShadowAt;
in vec3 vFogColor;
in vec2 vUv;
in float vAlpha;
flat in int vRound;
flat in int vLitFlag;
flat in float vLayer;
uniform int uFog;
uniform float uFogFall;     // the fog's density squared, in powers of two
uniform vec3 uCamera;
uniform sampler2DArray uSurfaces;
uniform sampler2DShadow uShadowMap;
uniform vec4 uSpotPos;      // w: range (0: no spot light)
uniform vec4 uSpotDir;      // w: cos of the cone's half angle
uniform vec3 uSpotColor;
uniform int uPointCount;
uniform vec4 uPointPos[4];  // w: range
uniform vec3 uPointColor[4];
out vec4 outColor;

void main() {
  vec3 c = vLit;
#if SHADOWS
  // Compared and filtered over 2 x 2 texels. The map's outermost texels never hold a caster, so
  // a point outside it (clamped to its edge) is in sun without a test of its own.
  c = mix(vShade, vLit, texture(uShadowMap, vShadowAt));
#endif
#if LIGHTS
  if (vLitFlag != 0) {
    vec3 n = normalize(vNormal);
    vec3 add = vec3(0.0);
    if (uSpotPos.w > 0.0) {
      vec3 d = vWorld - uSpotPos.xyz;
      float dist = length(d);
      vec3 l = d / max(dist, 0.001);
      float cone = smoothstep(uSpotDir.w, mix(uSpotDir.w, 1.0, 0.35), dot(l, uSpotDir.xyz));
      float fall = clamp(1.0 - dist / uSpotPos.w, 0.0, 1.0);
      add += uSpotColor * cone * fall * fall * abs(dot(n, l));
    }
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPos[i].xyz - vWorld;
      float dist = length(d);
      float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
      add += uPointColor[i] * fall * fall * abs(dot(n, d / max(dist, 0.001)));
    }
    c = sqrt(c * c + vAlbedo * add);
  }
#endif
  if (vLayer > 0.5) c *= texture(uSurfaces, vec3(vUv, vLayer - 1.0)).rgb;
  if (uFog != 0) {
    vec3 v = vWorld - uCamera;
    c = mix(vFogColor, c, exp2(-dot(v, v) * uFogFall));
  }
  float a = vAlpha;
#if SEE_THROUGH  // discs and decals are never opaque: the opaque world does without their edges
  if (vRound != 0) {
    float r = vRound == 2 ? length(vLocal.xz) / 5.0 : length(vLocal.xy) * 2.0;
    float k = clamp(1.0 - r, 0.0, 1.0);
    k = vRound == 2 ? smoothstep(0.0, 0.15, k) : vRound == 3 ? smoothstep(0.0, 0.9, k) : k * k;
    c *= vRound == 1 ? k : 1.0;  // additive flashes fade by colour, decals by cover
    a *= k;
  }
#endif
  outColor = vec4(c, a);
}
)";

// The sky behind everything: its gradient, the sun's disc and glow, clouds lit by the sun.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamera;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz / far.w - uCamera;
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

const char* kSkyFragmentBody = R"(
in vec3 vDir;
uniform sampler2D uClouds;
uniform float uCloudCover;
uniform float uTime;
out vec4 outColor;
void main() {
  vec3 d = normalize(vDir);
  vec3 c = skyColor(d);
  float s = dot(d, uSunDir);
  float cosDisc = cos(radians(1.6 * uSunSize));
  c = mix(c, vec3(1.0, 0.97, 0.9) * max(uSunColor, vec3(0.6)), smoothstep(cosDisc - 0.0004, cosDisc + 0.0002, s) * step(0.01, uSunSize));
  if (d.y > 0.0 && uCloudCover > 0.0) {
    float s2 = max(s, 0.0) * max(s, 0.0);
    float s6 = s2 * s2 * s2;
    vec2 uv = d.xz / (d.y + 0.12) * 0.18 + vec2(uTime * 0.004, uTime * 0.0015);
    float n = texture(uClouds, uv).r * 0.7 + texture(uClouds, uv * 2.7 + 0.3).r * 0.3;
    float cover = smoothstep(1.0 - uCloudCover, 1.15 - uCloudCover * 0.6, n) * smoothstep(0.0, 0.12, d.y);
    vec3 lit = mix(uSkyHorizon * 0.9, vec3(1.0), 0.6) * (0.75 + 0.35 * max(uSunColor.r, 0.3)) + uSunColor * 0.25 * s6;
    c = mix(c, lit, cover * 0.9);
  }
  outColor = vec4(c, 1.0);
}
)";

// A picture over the whole target: the sky's small one laid behind the world where nothing covers
// it, and the world drawn smaller at low quality, stretched over the window.
const char* kBackdropVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

const char* kBackdropFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSky;
out vec4 outColor;
void main() { outColor = vec4(texture(uSky, vUv).rgb, 1.0); }
)";

// The sniper's scope: the view through a round glass with its cross-hairs, black round it.
const char* kScopeFragment = R"(#version 330 core
in vec2 vUv;
uniform vec2 uAspect;
out vec4 outColor;
void main() {
  vec2 p = (vUv - 0.5) * uAspect * 2.0;
  float r = length(p);
  float edge = smoothstep(0.9, 0.93, r);
  float hair = (abs(p.x) < 0.003 || abs(p.y) < 0.003) && r < 0.9 ? 1.0 : 0.0;
  float thick = (abs(p.x) < 0.012 && abs(p.y) > 0.45) || (abs(p.y) < 0.012 && abs(p.x) > 0.45) ? 1.0 : 0.0;
  float shade = smoothstep(0.55, 0.9, r) * 0.45;  // the glass darkens towards its rim
  outColor = vec4(0.0, 0.0, 0.0, max(max(edge, max(hair, thick) * (1.0 - edge)), shade));
}
)";

// The sun's view of the opaque world, depth alone.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uShadow;
void main() { gl_Position = uShadow * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0)); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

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

// Whether the object has a component of the game's class of that name (the window does not
// link the game). Its description is found once; each frame compares descriptions.
bool hasClass(const engine::SceneObject& o, const engine::ClassInfo* cls) {
  for (auto& c : o.components())
    if (&c->classInfo() == cls) return true;
  return false;
}

// A body whose capsule stands lower than a man does (under 1.25 m, by its scale) is crouching.
bool crouching(const engine::SceneObject& o) {
  const auto* c = o.getComponent<engine::CapsuleCollider>();
  return c && c->direction == 1 && c->height > 0 && c->height * o.transform.lossyScale().y < 1.25f;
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
      {"cube", K::Primitive},   {"box", K::Primitive},     {"sphere", K::Primitive},   {"ball", K::Primitive},     {"lump", K::Primitive},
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
  bool hidden = false;  // a level material that leaves its boxes undrawn (pieces set over them draw them)
  Surface surface = Surface::None;  // the painted surface a material so named asks for
  glm::vec3 stateColor{0.5f};
  bool dying = false, moving = false, aiming = false, running = false;
  unsigned hash = 0;
};

constexpr const char* kGroundWords[] = {"ground", "terrain", "grass", "sand", "floor", "road", "dirt"};
constexpr const char* kWallWords[] = {"rock", "wall", "stone", "cliff", "concrete", "building", "brick"};
constexpr const char* kCoverWords[] = {"crate", "wood", "sandbag", "box", "barrel", "cover", "metal"};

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
  l.hidden = contains(name, "hidden");
  l.surface = surfaceForName(name);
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

// A colour and a painted surface together: a surface named by the material (or the object)
// shows its own colours, tinted only by a colour the scene set explicitly.
struct Look {
  glm::vec4 color;
  Surface surface;
};

Look surfaceLook(glm::vec4 explicitColor, bool isExplicit, glm::vec3 named, Surface s) {
  if (s == Surface::None) return {isExplicit ? explicitColor : glm::vec4(named, 1), s};
  return {isExplicit ? explicitColor : glm::vec4(1), s};
}

// The colour the scene or the game set on a renderer: its material's "_Color", else its tint
// (twice it, as particle shaders take it) when it is not the neutral grey. Read every frame:
// fading flashes and the game change them while playing.
bool explicitColor(const engine::MeshRenderer& r, glm::vec4& out) {
  const engine::Color* tint = &r.tintColor;
  bool tinted = false;
  if (!r.materials().empty())
    for (const engine::Material::Property& p : r.materials().front().colors) {  // the first of each name counts
      if (p.name == "_Color") {
        out = p.value;
        return true;
      }
      if (!tinted && p.name == engine::kTintColor) tint = &p.value, tinted = true;
    }
  if (*tint == engine::Color(0.5f, 0.5f, 0.5f, 0.5f)) return false;
  out = glm::clamp(*tint * 2.0f, glm::vec4(0), glm::vec4(1));
  return true;
}

Surface objectSurface(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (Surface s = nameLook(p->name).surface; s != Surface::None) return s;
  return Surface::None;
}

// A level box in a renderer's colours: flat ones (kind 0) are the ground, long ones (1) walls
// and rock, small ones (2) cover; each takes the first material named for its kind. A
// "Hidden..." material for a kind leaves those boxes undrawn: the scene draws them as pieces (a
// sandbag wall, a truck) over the exact boxes that stop bullets.
int boxKind(glm::vec3 size) {
  const float flat = size.y, wide = std::max(size.x, size.z);
  return flat < 0.25f * std::min(size.x, size.z) ? 0 : wide > 8 ? 1 : 2;
}

std::optional<Look> boxLook(const std::vector<std::string>& materialNames, int kind) {
  for (const std::string& m : materialNames)
    if (const NameLook n = nameLook(m); (n.boxKinds & (1 << kind)) && (n.named || n.surface != Surface::None || n.hidden)) {
      if (n.hidden) return std::nullopt;
      return surfaceLook({}, false, n.color, n.surface);
    }
  static const char* const fallback[] = {kGroundWords[0], kWallWords[0], kCoverWords[0]};
  const NameLook n = nameLook(fallback[kind]);
  return surfaceLook({}, false, n.color, n.surface);
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

glm::mat4 box(glm::vec3 center, glm::vec3 size) {
  return glm::scale(glm::translate(glm::mat4(1), center), size);
}

// The six planes of what a view and projection show (normals inwards, not normalised).
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  // Whether a sphere (centre, radius) reaches inside; a negative radius is "anywhere".
  [[nodiscard]] bool touches(glm::vec4 sphere) const {
    if (sphere.w < 0) return true;
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), glm::vec3(sphere)) + p.w < -sphere.w * glm::length(glm::vec3(p))) return false;
    return true;
  }
};

// The radius round its centre that holds each shape (see Meshes.h for their sizes).
float shapeRadius(Shape s) {
  switch (s) {
    case Shape::Cube: return 0.8661f;
    case Shape::Sphere:
    case Shape::Lump: return 0.5001f;
    case Shape::Cylinder:
    case Shape::Capsule: return 1.1181f;
    case Shape::Quad: return 0.7072f;
    case Shape::Plane: return 7.072f;
    case Shape::Count: break;
  }
  return -1;
}

// A sphere round an item in the world: its shape's (or level mesh's) sphere through its matrix.
glm::vec4 bound(const WorldRenderer::Item& it) {
  const glm::vec3 centre = it.mesh ? it.mesh->centre : glm::vec3(0);
  const float radius = it.mesh ? it.mesh->radius : shapeRadius(it.shape);
  if (radius < 0) return {0, 0, 0, -1};
  const float scale = std::max({glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[1])),
                                glm::length(glm::vec3(it.model[2]))});
  return {glm::vec3(it.model * glm::vec4(centre, 1)), radius * scale};
}

}  // namespace

// What an object's names say about its look (its own and its parents' names and tags, its
// renderer's mesh and materials), kept by the object's handle slot with what it was worked out
// from: the version of its names up the hierarchy (see NameChain) and its renderer's names. Each
// frame compares those with the object's, with no hashing and no word search; a renamed object or
// parent, a new parent, another mesh or material has it worked out again. Colours are read every
// frame: the game changes them while playing. Beside it: the components the look is drawn from,
// found again when the object's component list changed, and its world matrix, worked out again
// when it or a parent moved.
struct WorldRenderer::Kept {
  std::uint32_t gen = 0;  // of the object's handle: another object in the slot starts afresh
  // For the sun's map: the move count it was last seen at, the frame it last moved, and the
  // frame after the one it was last drawn in (0: not drawn lately).
  std::uint64_t seen = 0;
  long moved = 0, frame = 0;

  // The components (none of them destroyed), as of the object's component changes `found`.
  bool componentsKnown = false;
  std::uint32_t found = 0;
  engine::Animator* animator = nullptr;
  engine::MeshRenderer* shownBy = nullptr;  // the first mesh renderer
  bool blood = false, goal = false;         // a blood decal, the goal marker
  enum class Body : std::uint8_t { Box, Sphere, Capsule, Mesh, Other };
  std::vector<std::pair<engine::Collider*, Body>> colliders;
  bool boxed = false;  // one of them a mesh collider, whose boxes take the look of the material names

  // What the look below was worked out from.
  bool known = false, renderer = false, materials = false;
  std::uint64_t chain = 0;     // the NameChain version of the object
  std::string mesh, material;  // the renderer's mesh, its first material's name
  NameLook meshLook, materialLook;

  // The world matrix, as of the move count `posedAt`.
  bool posed = false;
  std::uint64_t posedAt = 0;
  glm::mat4 world{1};

  std::vector<std::string> materialNames;
  glm::vec3 levelColor{0};  // from the names up the hierarchy
  glm::vec3 nameColor{0};   // from the material's name, else levelColor
  Surface objectSurface = Surface::None, materialSurface = Surface::None;
  std::optional<Look> boxes[3];  // a level's boxes by boxKind; none: left to the pieces set over them
  bool gun = false;
  std::vector<Part> gunParts;
  Build build = Build::Soldier;

  void findComponents(const engine::SceneObject& o, const engine::ClassInfo* bloodPlane, const engine::ClassInfo* goalMarker) {
    componentsKnown = true;
    found = o.componentChanges();
    animator = o.getComponent<engine::Animator>();
    shownBy = o.getComponent<engine::MeshRenderer>();
    blood = hasClass(o, bloodPlane);
    goal = hasClass(o, goalMarker);
    colliders.clear();
    boxed = false;
    for (auto& comp : o.components()) {
      auto* c = dynamic_cast<engine::Collider*>(comp.get());
      if (!c || c->isDestroyed()) continue;
      const Body b = dynamic_cast<engine::BoxCollider*>(c)       ? Body::Box
                     : dynamic_cast<engine::SphereCollider*>(c)  ? Body::Sphere
                     : dynamic_cast<engine::CapsuleCollider*>(c) ? Body::Capsule
                     : dynamic_cast<engine::MeshCollider*>(c)    ? Body::Mesh
                                                                 : Body::Other;
      colliders.emplace_back(c, b);
      boxed = boxed || b == Body::Mesh;
    }
  }

  // The material list's names colour only a mesh collider's boxes: without one they need no compare
  // (they were kept when the look was worked out, so a mesh collider added later compares them).
  [[nodiscard]] bool sameNames(std::uint64_t names, const engine::MeshRenderer* r) const {
    if (!known || names != chain) return false;
    if (!r) return !renderer;
    const bool m = !r->materials().empty();
    return renderer && materials == m && mesh == r->mesh && (!m || material == r->materials().front().name) &&
           (!boxed || materialNames == r->materialNames);
  }

  void workOut(const engine::SceneObject& o, std::uint64_t names, const engine::MeshRenderer* r) {
    chain = names;
    renderer = r != nullptr;
    materials = r && !r->materials().empty();
    mesh = r ? r->mesh : std::string();
    material = materials ? r->materials().front().name : std::string();
    materialNames = r ? r->materialNames : std::vector<std::string>();
    meshLook = nameLook(mesh);
    materialLook = nameLook(material);
    levelColor = outpost::desktop::levelColor(o);
    objectSurface = outpost::desktop::objectSurface(o);
    nameColor = materialLook.named ? materialLook.color : levelColor;
    materialSurface = materials ? materialLook.surface : objectSurface;
    for (int k = 0; k < 3; ++k) boxes[k] = boxLook(materialNames, k);
    gunParts.clear();
    gun = r && outpost::desktop::gunParts(mesh, gunParts);
    build = buildForMesh(r ? std::string_view(mesh) : std::string_view("Soldier"));
    known = true;
  }

  // The look a renderer shows: its explicit colour or its names' colour, and its surface.
  [[nodiscard]] Look rendererLook(const engine::MeshRenderer& r) const {
    glm::vec4 c(1);
    const bool isExplicit = explicitColor(r, c);
    return surfaceLook(c, isExplicit, nameColor, materialSurface);
  }
  [[nodiscard]] glm::vec4 color(const engine::MeshRenderer& r) const {
    glm::vec4 c(1);
    return explicitColor(r, c) ? c : glm::vec4(nameColor, 1);
  }
};

// In the order of WorldRenderer::Uniform.
const char* const kUniformNames[] = {
    "uAmbientGround", "uAmbientSky", "uAspect", "uCamera", "uCloudCover", "uClouds", "uFog", "uFogFall",
    "uInvViewProj", "uPointColor", "uPointCount", "uPointPos", "uShadow", "uShadowMap", "uSky", "uSkyGround",
    "uSkyHorizon", "uSkyTop", "uSpotColor", "uSpotDir", "uSpotPos", "uSun", "uSunColor", "uSunDir", "uSunSize",
    "uSurfaces", "uTime", "uViewProj"
};

GLint WorldRenderer::uniform(GLuint program, Uniform u) {
  for (const auto& [p, where] : uniforms_)
    if (p == program) return where[u];
  std::array<GLint, kUniformCount> where{};
  for (int k = 0; k < kUniformCount; ++k)
    where[static_cast<size_t>(k)] = glGetUniformLocation(program, kUniformNames[k]);
  uniforms_.emplace_back(program, where);
  return where[u];
}

WorldRenderer::Kept& WorldRenderer::kept(engine::Handle h) {
  if (h.slot >= kept_.size()) kept_.resize(h.slot + 1);
  Kept& k = kept_[h.slot];
  if (k.gen != h.gen) {
    k = Kept{};
    k.gen = h.gen;
  }
  return k;
}

WorldRenderer::Kept& WorldRenderer::named(Kept& k, const engine::SceneObject& o, const engine::MeshRenderer* r) {
  const std::uint64_t names = nameChain(o);
  if (!k.sameNames(names, r)) k.workOut(o, names, r);
  return k;
}

// An object's name and tag and its parent, compared once per frame however many of its
// descendants ask; the version is new whenever any of them, or the parent's version, changed.
struct WorldRenderer::NameChain {
  std::uint32_t gen = 0;
  long checked = -1;  // the frame it was compared in
  std::uint64_t version = 0, parentVersion = 0;
  engine::Handle parent;
  std::string name, tag;
};

std::uint64_t WorldRenderer::nameChain(const engine::SceneObject& o) {
  const engine::Handle h = o.handle();
  if (h.slot >= chains_.size()) chains_.resize(h.slot + 1);
  if (chains_[h.slot].gen == h.gen && chains_[h.slot].checked == frame_) return chains_[h.slot].version;
  const engine::SceneObject* p = o.parent();
  const std::uint64_t parentVersion = p ? nameChain(*p) : 0;
  const engine::Handle parent = p ? p->handle() : engine::Handle{};
  NameChain& c = chains_[h.slot];  // the parent's may have grown the table
  if (c.gen != h.gen || c.version == 0 || c.parent != parent || c.parentVersion != parentVersion || c.name != o.name ||
      c.tag != o.tag) {
    c.gen = h.gen;
    c.parent = parent;
    c.parentVersion = parentVersion;
    c.name = o.name;
    c.tag = o.tag;
    c.version = ++nameVersions_;
  }
  c.checked = frame_;
  return c.version;
}

const glm::mat4& WorldRenderer::world(const engine::SceneObject& o, Kept& k) {
  if (!k.posed || engine::MoveStamps::movedSince(o.handle().slot, k.posedAt)) {
    k.world = worldMatrix(o);
    k.posedAt = seenAt_;
    k.posed = true;
  }
  return k.world;
}

WorldRenderer::WorldRenderer() : surfaces_(0x0a7905u) {
  const std::string version = "#version 330 core\n";
  // The software renderer runs both sides of a branch, so each set of lights, and the opaque
  // world apart from the see-through things, has its own program.
  for (int k = 0; k < 8; ++k)
    programs_[k] = linkProgram(version + kSkyFunction + kVertexBody,
                        version + "#define SHADOWS " + std::to_string(k & 1) + "\n#define LIGHTS " +
                            std::to_string((k >> 1) & 1) + "\n#define SEE_THROUGH " + std::to_string(k >> 2) + "\n" +
                            kFragment);
  skyProgram_ = linkProgram(kSkyVertex, version + kSkyFunction + kSkyFragmentBody);
  shadowProgram_ = linkProgram(kShadowVertex, kShadowFragment);
  backdropProgram_ = linkProgram(kBackdropVertex, kBackdropFragment);
  scopeProgram_ = linkProgram(kBackdropVertex, kScopeFragment);
  // The sky is smooth: it is worked out at a fraction of the window's pixels and stretched.
  glGenTextures(1, &skyTexture_);
  glBindTexture(GL_TEXTURE_2D, skyTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSkyWidth, kSkyHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &skyFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, skyTexture_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceBuffer_);
  // The sun's shadow map: depth compared in the lookup, filtered between texels. The map of what
  // stands still is kept apart and copied in, so that a frame draws only what moves into it.
  for (auto [map, fbo] : {std::pair{&shadowMap_, &shadowFbo_}, std::pair{&stillMap_, &stillFbo_}}) {
    glGenTextures(1, map);
    glBindTexture(GL_TEXTURE_2D, *map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);  // the type OpenGL ES 3.0 pairs with a 24-bit depth
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *map, 0);
    const GLenum noColour = GL_NONE;  // glDrawBuffers: OpenGL ES 3.0 (the browser's WebGL 2) has no glDrawBuffer
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
  releaseScaled();
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteFramebuffers(1, &stillFbo_);
  glDeleteTextures(1, &stillMap_);
  glDeleteVertexArrays(1, &emptyVao_);
  for (GLuint p : programs_) glDeleteProgram(p);
  glDeleteProgram(skyProgram_);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(backdropProgram_);
  glDeleteProgram(scopeProgram_);
  glDeleteFramebuffers(1, &skyFbo_);
  glDeleteTextures(1, &skyTexture_);
}

void WorldRenderer::releaseScaled() {
  if (!scaled_.fbo) return;
  glDeleteFramebuffers(1, &scaled_.fbo);
  glDeleteTextures(1, &scaled_.color);
  glDeleteRenderbuffers(1, &scaled_.depth);
  scaled_ = {};
}

void WorldRenderer::addParts(const glm::mat4& world, const std::vector<Part>& parts, bool viewModel) {
  for (const Part& p : parts) {
    items_.push_back({world * p.local, glm::vec4(p.color, 1), p.shape, Blend::Opaque, true, nullptr, p.surface});
    items_.back().viewModel = viewModel;
    items_.back().moving = true;
  }
}

void WorldRenderer::addCharacter(engine::SceneObject& o, Kept& names, const std::string& state, float stateTime) {
  // Each figure remembers its last pose, so that a change of state blends over a moment, and how
  // far it has walked, so that its steps match the ground it covers.
  const engine::Handle h = o.handle();
  Figure& f = figures_[(static_cast<std::uint64_t>(h.slot) << 32) | h.gen];
  const glm::vec3 at = o.transform.position();
  if (f.seen) {
    const float moved = glm::length(glm::vec2(at.x - f.position.x, at.z - f.position.z));
    if (moved < 2.0f) f.stride += moved / 1.5f * glm::two_pi<float>();  // a jump is a teleport, not a stride
  }
  f.position = at;
  f.frame = frame_;
  const Pose target = poseFor(state, stateTime, f.stride);
  if (!f.seen || f.state != state) {
    f.from = f.seen ? f.last : target;
    f.state = state;
    f.since = time_;
    f.seen = true;
  }
  const float k = std::clamp((time_ - f.since) / 0.15f, 0.0f, 1.0f);
  f.last = blend(f.from, target, k * k * (3 - 2 * k));
  // A body the player's shot struck flinches; one whose collider is drawn in low crouches. Both
  // come in and go out smoothly, whatever state the animator is in.
  if (!impacts_.struck().empty()) {
    const engine::Handle body = o.root().handle();
    if (std::find(impacts_.struck().begin(), impacts_.struck().end(), body) != impacts_.struck().end()) f.hitAt = time_;
  }
  const float step = std::clamp(time_ - f.at, 0.0f, 0.1f) / 0.2f;
  f.at = time_;
  f.crouch = std::clamp(f.crouch + (crouching(o) ? step : -step), 0.0f, 1.0f);
  Pose shown = f.crouch > 0 ? blend(f.last, crouched(f.last), f.crouch * f.crouch * (3 - 2 * f.crouch)) : f.last;
  shown = flinch(shown, time_ - f.hitAt);
  parts_.clear();
  figureParts(named(names, o, names.shownBy).build, shown, h.slot, parts_);
  addParts(world(o, names), parts_, false);
}

namespace {
// The knife's turn in its holder: its length along `along`, its flat facing the eye, which sees
// it from about where the player template holds it (right of, below and before the camera).
glm::mat4 knifeHold() {
  const glm::vec3 along = glm::normalize(glm::vec3(-0.25f, 0.35f, 1.0f));
  const glm::vec3 toEye = glm::normalize(glm::vec3(-0.22f, 0.2f, -0.35f));
  const glm::vec3 facing = glm::normalize(toEye - glm::dot(toEye, along) * along);
  const glm::vec3 spine = glm::cross(facing, along);  // the blade's back, up and to the right
  return glm::mat4(glm::mat3(glm::cross(spine, along), spine, along));
}
}  // namespace

void WorldRenderer::addGun(engine::SceneObject& o, const std::vector<Part>& parts) {
  // At its real size whatever the holder's scale, moved by the kit's weapon as it fires and reloads.
  const engine::Transform& t = o.transform;
  glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  bool viewModel = false;
  engine::SceneObject* holder = o.parent();
  const kits::fps::Weapon* weapon = holder ? holder->getComponent<kits::fps::Weapon>() : nullptr;
  if (!weapon) weapon = o.getComponent<kits::fps::Weapon>();
  if (weapon) {
    viewModel = true;
    const engine::Handle h = weapon->handle();
    Motion& m = motions_[(static_cast<std::uint64_t>(h.slot) << 32) | h.gen];
    m.frame = frame_;
    if (weapon->shotsFired() != m.shots) {
      m.shots = weapon->shotsFired();
      m.kickAt = time_;
    }
    if (weapon->reloading() && !m.reloading) m.reloadAt = time_;
    m.reloading = weapon->reloading();
    const float kick = std::exp(-(time_ - m.kickAt) * 16.0f) * (weapon->melee ? 0.0f : 1.0f);
    const float slash = weapon->melee ? std::exp(-(time_ - m.kickAt) * 8.0f) : 0.0f;
    const float reload = m.reloading ? std::sin(glm::pi<float>() * std::clamp((time_ - m.reloadAt) / std::max(weapon->reloadTime, 0.1f), 0.0f, 1.0f)) : 0.0f;
    world = world * glm::translate(glm::mat4(1), {0.0f, -0.12f * reload, -0.05f * kick + 0.12f * slash}) *
            glm::rotate(glm::mat4(1), -0.12f * kick + 0.6f * reload - 0.9f * slash, {1, 0, 0}) *
            glm::rotate(glm::mat4(1), 0.5f * reload, {0, 0, 1});
    // A knife is held point forward, a little raised and in towards the middle, its flat turned to
    // the eye (down to the lower right of the view): edge-on, a blade reads as a thin spike.
    if (weapon->melee) world = world * knifeHold();
  }
  addParts(world, parts, viewModel);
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
  if (!idx.empty()) {
    m->mesh = Mesh::upload(v, idx);
    glm::vec3 lo(v.front().position), hi(lo);
    for (const Vertex& x : v) {
      lo = glm::min(lo, x.position);
      hi = glm::max(hi, x.position);
    }
    m->mesh.centre = (lo + hi) * 0.5f;
    m->mesh.radius = glm::length(hi - lo) * 0.5f * 1.001f;
  }
  levelMeshes_.push_back(std::move(m));
  return levelMeshes_.back()->mesh.count ? &levelMeshes_.back()->mesh : nullptr;
}

bool WorldRenderer::addColliders(engine::SceneObject& o, const engine::MeshRenderer* renderer, Kept& names) {
  const glm::mat4& world = this->world(o, names);
  const Look look = renderer ? names.rendererLook(*renderer) : surfaceLook({}, false, names.levelColor, names.objectSurface);
  const glm::vec4 color = look.color;
  auto add = [&](glm::mat4 m, glm::vec4 c, Shape shape, const Mesh* mesh, Surface surface) {
    items_.push_back({m, c, shape, Blend::Opaque, true, mesh, surface});
  };
  const size_t before = items_.size();
  using Body = Kept::Body;
  for (auto [c, body] : names.colliders) {
    if (!c->isActiveAndEnabled() || c->isTrigger) continue;
    if (body == Body::Box) {
      const auto* b = static_cast<engine::BoxCollider*>(c);
      add(world * box(b->center, b->size), color, Shape::Cube, nullptr, look.surface);
    } else if (body == Body::Sphere) {
      const auto* s = static_cast<engine::SphereCollider*>(c);
      add(world * box(s->center, glm::vec3(2 * s->radius)), color, Shape::Sphere, nullptr, look.surface);
    } else if (body == Body::Capsule) {
      const auto* k = static_cast<engine::CapsuleCollider*>(c);
      // The capsule mesh runs along y; turned onto the collider's axis.
      glm::mat4 m = glm::translate(world, k->center);
      if (k->direction == 0) m = glm::rotate(m, glm::half_pi<float>(), {0, 0, 1});
      if (k->direction == 2) m = glm::rotate(m, glm::half_pi<float>(), {1, 0, 0});
      const float d = 2 * k->radius;
      m = glm::scale(m, {d, std::max(k->height, d) / 2, d});
      add(m, color, Shape::Capsule, nullptr, look.surface);
    } else if (body == Body::Mesh) {
      auto* mc = static_cast<engine::MeshCollider*>(c);
      for (const std::vector<float>& bx : mc->boxes) {
        if (bx.size() < 6) continue;
        const float turn = bx.size() > 6 ? glm::radians(bx[6]) : 0;
        const glm::vec3 size(bx[3], bx[4], bx[5]);
        const glm::mat4 m = glm::scale(glm::rotate(glm::translate(world, glm::vec3(bx[0], bx[1], bx[2]) + mc->center),
                                                   turn, {0, 1, 0}),
                                       size);
        const std::optional<Look> box = renderer ? names.boxes[boxKind(size)] : look;
        if (!box) continue;
        add(m, box->color, Shape::Cube, nullptr, box->surface);
        items_.back().casts = size.y > 0.25f * std::min(size.x, size.z);
      }
      if (const Mesh* mesh = levelMesh(*mc))
        add(world, color, Shape::Cube, mesh, look.surface);
    }
  }
  return items_.size() > before;
}

void WorldRenderer::addStandIn(engine::SceneObject& o, Kept& k, MeshKind kind, glm::vec4 color, float time) {
  const glm::mat4& world = this->world(o, k);
  auto part = [&](glm::mat4 local, Shape shape, glm::vec3 c) {
    items_.push_back({world * local, glm::vec4(c, color.a), shape, Blend::Opaque, true});
    items_.back().moving = true;  // rotors turn, vehicles drive
  };
  const glm::vec3 c(color);
  const glm::vec3 dark(0.12f, 0.12f, 0.13f);
  switch (kind) {
    case MeshKind::Gun:  // a gun whose kind is not known: a rifle
      parts_.clear();
      gunParts("rifle", parts_);
      addGun(o, parts_);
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
      addCharacter(o, k, "Idle", time);
      break;
    case MeshKind::Primitive:
    case MeshKind::Unknown:
      break;
  }
}

void WorldRenderer::addObject(engine::SceneObject& o, Kept& k, float time) {
  // A character: an animator on a body (a mesh or a collider). Animators elsewhere (a floating
  // text, a UI dialog) animate something else.
  static const engine::ClassInfo* const bloodPlane = engine::findClass("BloodPlane");
  static const engine::ClassInfo* const goal = engine::findClass("DestDist");
  if (!k.componentsKnown || k.found != o.componentChanges()) k.findComponents(o, bloodPlane, goal);
  if (auto* a = k.animator; a && (k.shownBy || !k.colliders.empty())) {
    addCharacter(o, k, a->currentStateName(), a->stateTime());
    return;  // the figure stands for the whole character (its own mesh and collider)
  }
  if (k.blood) {
    // Always flat on the ground, a little wider than the decal's scale says, so that it shows.
    const glm::mat4 m = glm::translate(glm::mat4(1), o.transform.position() + glm::vec3(0, 0.02f, 0)) *
                        glm::scale(glm::mat4(1), glm::vec3(o.transform.lossyScale().x * 0.6f, 1, o.transform.lossyScale().x * 0.6f));
    items_.push_back({m, {0.42f, 0.02f, 0.03f, 0.92f}, Shape::Plane, Blend::Alpha, false});
    return;
  }
  if (k.goal) {  // the goal marker: a glowing pillar over a ring
    const float pulse = 0.5f + 0.5f * std::sin(time * 3.0f);
    const glm::vec3 p = o.transform.position();
    items_.push_back({box(p + glm::vec3(0, 2, 0), {2.2f, 2, 2.2f}), {1.0f, 0.8f, 0.2f, 0.12f + 0.08f * pulse},
                      Shape::Cylinder, Blend::Additive, false});
    items_.push_back({box(p + glm::vec3(0, 0.03f, 0), {3.2f, 0.03f, 3.2f}), {1.0f, 0.85f, 0.3f, 0.5f},
                      Shape::Cylinder, Blend::Additive, false});
  }
  auto* r = k.shownBy;
  if (!r) {
    // No mesh to show: the collider's shape stands for the thing. Most such objects (the places'
    // empty parents, triggers) have none to show, and need neither their names nor their pose.
    const bool shown = std::any_of(k.colliders.begin(), k.colliders.end(), [](const auto& c) {
      return c.first->isActiveAndEnabled() && !c.first->isTrigger;
    });
    if (shown) addColliders(o, nullptr, named(k, o, nullptr));
    return;
  }
  if (!r->isActiveAndEnabled()) return;  // a hidden renderer hides the thing
  static_cast<void>(r->material());  // made if the renderer has none
  Kept& n = named(k, o, r);
  const NameLook& mesh = n.meshLook;
  const bool additive = n.materialLook.additiveMaterial || mesh.additiveMesh;
  glm::vec4 c = n.color(*r);
  if (additive && c.a <= 0.003f) return;  // a flash that has faded out
  if (additive && mesh.additiveMesh) flashes_.push_back({o.transform.position(), glm::vec3(c) * c.a});
  // A flash at the player's own muzzle goes with the gun, under the gun's own view.
  bool onOwnGun = false;
  if (additive)
    for (const engine::SceneObject* p = o.parent(); p && !onOwnGun; p = p->parent())
      onOwnGun = p->getComponent<kits::fps::Weapon>() != nullptr;
  if (!additive && n.gun) {
    addGun(o, n.gunParts);
    return;
  }
  const MeshKind kind = additive ? MeshKind::Primitive : mesh.kind;
  if (kind == MeshKind::Unknown) {
    // A mesh the game has no file for: its colliders give the shape (a level), else a small block.
    if (!addColliders(o, r, n))
      items_.push_back({world(o, k) * box({0, 0.25f, 0}, glm::vec3(0.5f)), c, Shape::Cube, Blend::Opaque, true});
    return;
  }
  if (kind != MeshKind::Primitive) {
    addStandIn(o, k, kind, c, time);
    return;
  }
  const Blend blend = additive ? Blend::Additive : c.a < 0.999f ? Blend::Alpha : Blend::Opaque;
  const Look look = additive ? Look{c, Surface::None} : n.rendererLook(*r);
  items_.push_back({world(o, k), look.color, mesh.shape, blend, !additive, nullptr, look.surface});
  items_.back().viewModel = onOwnGun;
}

void WorldRenderer::gather(engine::Engine& eng) {
  items_.clear();
  flashes_.clear();
  time_ = static_cast<float>(eng.time.unscaledTime);
  // Meshes of colliders that went away (a scene switch) are given back.
  std::erase_if(levelMeshes_, [](const std::unique_ptr<LevelMesh>& m) {
    if (m->owner) return false;
    m->mesh.release();
    return true;
  });
  const auto time = static_cast<float>(eng.time.unscaledTime);
  impacts_.update(eng, lastEye_);  // first: the bodies struck flinch as they are drawn
  const std::uint64_t seenAt = seenAt_ = engine::MoveStamps::now();
  const auto& objects = eng.objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    // The objects lie scattered in memory: the next ones, their kept looks and renderers are
    // asked for ahead, a step further each, so that their loads overlap this object's work.
    if (i + 4 < objects.size()) __builtin_prefetch(objects[i + 4].get());
    if (i + 2 < objects.size())
      if (const std::uint32_t s = objects[i + 2]->handle().slot; s < kept_.size())
        for (size_t line = 0; line < std::min<size_t>(sizeof(Kept), 384); line += 64)
          __builtin_prefetch(reinterpret_cast<const char*>(&kept_[s]) + line);
    if (i + 1 < objects.size())
      if (const std::uint32_t s = objects[i + 1]->handle().slot; s < kept_.size() && kept_[s].shownBy)
        __builtin_prefetch(kept_[s].shownBy);
    engine::SceneObject* o = objects[i].get();
    if (!o->activeInHierarchy() || o->destroyed()) continue;
    const size_t before = items_.size();
    const engine::Handle h = o->handle();
    Kept& st = kept(h);
    addObject(*o, st, time);
    if (items_.size() == before) continue;
    // What moved within the last half second is drawn into the sun's map every frame; the rest
    // waits in the map of still things.
    // The engine's move stamps say whether it or a parent moved since the last look, without
    // working out its pose again.
    if (st.frame == 0 || engine::MoveStamps::movedSince(h.slot, st.seen)) st.moved = frame_;
    st.seen = seenAt;
    st.frame = frame_ + 1;
    if (frame_ - st.moved < 30)
      for (size_t k = before; k < items_.size(); ++k) items_[k].moving = true;
  }
  for (const ImpactEffects::Speck& s : impacts_.specks()) {
    const Blend blend = s.color.a < 1 ? Blend::Alpha : Blend::Opaque;
    items_.push_back({s.model, s.color, s.shape, blend, !s.glow});
    items_.back().casts = false;
  }
  for (const ImpactEffects::Glow& g : impacts_.glows()) flashes_.push_back({g.position, g.color});
  if (++frame_ % 300 == 0) {  // what has not been drawn for a while is gone
    std::erase_if(figures_, [&](const auto& e) { return frame_ - e.second.frame > 60; });
    std::erase_if(motions_, [&](const auto& e) { return frame_ - e.second.frame > 60; });
    for (Kept& k : kept_)
      if (k.frame != 0 && frame_ - k.frame > 60) k.seen = 0, k.moved = 0, k.frame = 0;
  }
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

glm::vec3 toLinear(glm::vec3 c) { return c * c; }

void WorldRenderer::light(engine::Engine& eng) {
  Environment& e = env_;
  e = Environment{};
  lights_.find(eng);
  float spotDistance = 1e9f;
  for (engine::Light* l : lights_.first) {
    if (!l->isActiveAndEnabled()) continue;
    const engine::Transform& t = l->object().transform;
    const glm::vec3 color = glm::vec3(l->color) * l->intensity;
    if (l->kind == engine::Light::Type::Directional) {
      e.sunDir = -glm::normalize(t.forward());
      e.sun = toLinear(glm::vec3(l->color)) * l->intensity * 2.2f;
      e.sunShadows = l->shadows;
      e.sunColor = glm::vec3(l->color);
    } else if (l->kind == engine::Light::Type::Spot) {
      // The nearest spot light to the screen camera: the player's own flashlight.
      const float d = glm::distance(t.position(), lastEye_);
      if (d > spotDistance) continue;
      spotDistance = d;
      e.spotPos = {t.position(), l->range};
      e.spotDir = {glm::normalize(t.forward()), std::cos(glm::radians(l->spotAngle * 0.5f))};
      e.spotColor = toLinear(glm::vec3(l->color)) * l->intensity * 3.0f;
    } else if (e.points < kMaxPoints) {
      e.pointPos[e.points] = {t.position(), l->range};
      e.pointColor[e.points++] = toLinear(color) * 2.0f;
    }
  }
  for (const Flash& f : flashes_) {  // muzzle flashes light what is round them for their frame
    if (e.points >= kMaxPoints) break;
    e.pointPos[e.points] = {f.position, 7.0f};
    e.pointColor[e.points++] = toLinear(f.color) * 4.0f;
  }
  for (engine::Sky* k : lights_.second) {
    if (!k->isActiveAndEnabled()) continue;
    e.top = glm::vec3(k->top);
    e.horizon = glm::vec3(k->horizon);
    e.ground = glm::vec3(k->ground);
    e.clouds = k->clouds;
    e.sunSize = k->sunSize;
    break;
  }
  e.ambientSky = toLinear(glm::mix(e.horizon, e.top, 0.5f)) * 0.75f;
  e.ambientGround = toLinear(e.ground) * 0.55f;
}

glm::mat4 WorldRenderer::sunMatrix(glm::vec3 eye, glm::vec3 forward) const {
  // Fitted round the ground the camera looks at, moved by whole texels so that the shadows'
  // edges do not crawl as the player moves.
  glm::vec3 flat(forward.x, 0, forward.z);
  flat = glm::length(flat) > 0.01f ? glm::normalize(flat) : glm::vec3(0);
  const glm::vec3 centre = eye + flat * (kShadowReach * 0.55f) - glm::vec3(0, 1.6f, 0);
  const glm::vec3 up = std::abs(env_.sunDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(glm::vec3(0), -env_.sunDir, up);
  // Moved in steps of whole texels (16 of them, so that the map of what stands still is seldom redrawn).
  const float step = 16 * 2 * kShadowReach / static_cast<float>(kShadowSize);
  glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1));
  c.x = std::floor(c.x / step) * step;
  c.y = std::floor(c.y / step) * step;
  c.z = std::floor(c.z / step) * step;
  const glm::mat4 proj = glm::ortho(c.x - kShadowReach, c.x + kShadowReach, c.y - kShadowReach, c.y + kShadowReach,
                                    -c.z - 150.0f, -c.z + 150.0f);
  return proj * view;
}

glm::mat4 WorldRenderer::drawCamera(const engine::Camera& cam, bool fog, float fieldOfView, int width, int height,
                                    bool shadows, bool screen) {
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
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
  // The player's own gun has a view of its own (a wide field of view does not stretch it) and
  // the nearest twentieth of the depth: it is always in front of the world (never in a wall),
  // and drawn first, the world's pixels behind it are never shaded.
  glm::mat4 worldDepth(1), gunDepth(1);
  worldDepth[2][2] = 0.95f;  // z' = 0.95 z + 0.05 w
  worldDepth[3][2] = 0.05f;
  gunDepth[2][2] = 0.05f;  // z' = 0.05 z - 0.95 w
  gunDepth[3][2] = -0.95f;
  const glm::mat4 worldViewProj = worldDepth * viewProj;
  const glm::mat4 gunViewProj =
      gunDepth * glm::perspective(glm::radians(std::min(fieldOfView, kViewModelFieldOfView)), aspect, 0.01f, 10.0f) * view;

  // What neither the camera nor the sun's shadow map sees is left out before the driver's vertex
  // work (a place of many pieces is mostly behind the player).
  const bool sunShadows = shadows && env_.sunShadows && env_.sunDir.y > 0.02f;
  const glm::mat4 shadow = sunShadows ? sunMatrix(eye, t.forward()) : glm::mat4(1);
  const Frustum seen(viewProj), sunSeen(shadow);
  reach_.assign(items_.size(), kInView);
  // Opaque things grouped by shape, near ones first within a shape (what they cover is never
  // shaded); see-through things after them in scene order, without hiding each other.
  order_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!it.viewModel) {
      const glm::vec4 b = bound(it);
      const bool casting = sunShadows && it.blend == Blend::Opaque && it.lit && it.casts;
      reach_[i] = static_cast<std::uint8_t>((seen.touches(b) ? kInView : 0) | (casting && sunSeen.touches(b) ? kInSun : 0));
      if (!reach_[i]) continue;
    }
    const float key = it.blend == Blend::Opaque ? glm::distance(glm::vec3(it.model[3]), eye) : static_cast<float>(i);
    order_.push_back({key, i});
  }
  groups_.resize(items_.size());
  for (auto [key, i] : order_) {
    const Item& it = items_[i];
    const bool opaque = it.blend == Blend::Opaque;
    groups_[i] = {!opaque, opaque != it.viewModel, opaque && !it.casts, reach_[i], it.moving,
                  opaque ? it.mesh : nullptr, opaque ? static_cast<int>(it.shape) : 0};
  }
  std::sort(order_.begin(), order_.end(), [&](const auto& a, const auto& b) {
    const Group& ga = groups_[a.second];
    const Group& gb = groups_[b.second];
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
    // A see-through disc fades by its cover (a puff of dust), an added one by its colour (a flash).
    const float round = it.blend == Blend::Opaque || it.mesh ? 0.0f
                        : it.shape == Shape::Quad ? (it.blend == Blend::Alpha ? 3.0f : 1.0f)
                        : it.shape == Shape::Plane ? 2.0f : 0.0f;
    const float layer = it.surface == Surface::None ? 0.0f : static_cast<float>(it.surface);
    in.look = {it.lit ? 1.0f : 0.0f, round, layer, surfaceTile(it.surface)};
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
  auto runKey = [&](size_t k) {
    const size_t i = order_[k].second;
    const Item& it = items_[i];
    return std::tuple(it.viewModel, it.blend != Blend::Opaque, it.casts, reach_[i], it.moving, it.mesh,
                      static_cast<int>(it.shape), static_cast<int>(it.blend));
  };
  auto forRuns = [&](auto&& fn) {
    size_t runStart = 0;
    for (size_t k = 1; k <= order_.size() && !order_.empty(); ++k) {
      if (k < order_.size() && runKey(k) == runKey(runStart)) continue;
      fn(runStart, k);
      runStart = k;
    }
  };

  // The sun's shadow map: the opaque lit things seen from the sun, pushed back by their slope.
  // Its outermost texels stay clear, so that what lies beyond the map is in sun. What stands
  // still is drawn again only when it or the map's place changed; what moves, every frame.
  glEnable(GL_DEPTH_TEST);
  if (sunShadows) {
    // FNV-1a over the map's place and what stands still in it, eight bytes a step: only whether
    // it equals the last frame's matters, and any one changed word changes it.
    std::uint64_t still = 1469598103934665603ull;
    auto mix = [&still](const void* data, size_t size) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      size_t k = 0;
      for (std::uint64_t word; k + 8 <= size; k += 8) {
        std::memcpy(&word, bytes + k, 8);
        still = (still ^ word) * 1099511628211ull;
      }
      for (; k < size; ++k) still = (still ^ bytes[k]) * 1099511628211ull;
    };
    mix(&shadow, sizeof shadow);
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& it = items_[i];
      if (it.moving || !(reach_[i] & kInSun)) continue;
      mix(&it.model, sizeof it.model);
      mix(&it.mesh, sizeof it.mesh);
      mix(&it.shape, sizeof it.shape);
    }
    auto drawCasters = [&](GLuint fbo, bool clear, bool moving) {
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glViewport(0, 0, kShadowSize, kShadowSize);
      if (clear) glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_SCISSOR_TEST);
      glScissor(1, 1, kShadowSize - 2, kShadowSize - 2);
      glUseProgram(shadowProgram_);
      glUniformMatrix4fv(uniform(shadowProgram_, kShadow), 1, GL_FALSE, glm::value_ptr(shadow));
      glDisable(GL_CULL_FACE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.6f, 2.0f);
      forRuns([&](size_t first, size_t end) {
        const Item& it = items_[order_[first].second];
        if (it.blend == Blend::Opaque && it.lit && it.casts && !it.viewModel && it.moving == moving &&
            (reach_[order_[first].second] & kInSun))
          drawRun(first, end - first);
      });
      glDisable(GL_POLYGON_OFFSET_FILL);
      glDisable(GL_SCISSOR_TEST);
    };
    if (still != stillHash_) {
      drawCasters(stillFbo_, true, false);
      stillHash_ = still;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    glBlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    drawCasters(shadowFbo_, false, true);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  }

  glViewport(0, 0, width, height);
  glClear(GL_DEPTH_BUFFER_BIT);
  auto environment = [&](GLuint p) {
    glUseProgram(p);
    glUniform3fv(uniform(p, kSkyTop), 1, glm::value_ptr(env_.top));
    glUniform3fv(uniform(p, kSkyHorizon), 1, glm::value_ptr(env_.horizon));
    glUniform3fv(uniform(p, kSkyGround), 1, glm::value_ptr(env_.ground));
    glUniform3fv(uniform(p, kSunDir), 1, glm::value_ptr(env_.sunDir));
    glUniform3fv(uniform(p, kSunColor), 1, glm::value_ptr(env_.sunColor));
    glUniform1f(uniform(p, kSunSize), env_.sunSize);
    glUniform3fv(uniform(p, kCamera), 1, glm::value_ptr(eye));
  };
  // The sky's picture first, small; laid after the opaque world where nothing covers it (the
  // software renderer shades only the pixels that pass the depth test), before the see-through things.
  const int variant = (sunShadows ? 1 : 0) | (env_.spotPos.w > 0 || env_.points > 0 ? 2 : 0);
  GLuint program = programs_[variant];
  glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
  glViewport(0, 0, kSkyWidth, kSkyHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  environment(skyProgram_);
  const glm::mat4 invViewProj = glm::inverse(viewProj);
  glUniformMatrix4fv(uniform(skyProgram_, kInvViewProj), 1, GL_FALSE, glm::value_ptr(invViewProj));
  glUniform1f(uniform(skyProgram_, kCloudCover), env_.clouds);
  glUniform1f(uniform(skyProgram_, kTime), time_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, surfaces_.clouds());
  glUniform1i(uniform(skyProgram_, kClouds), 0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  bool skyDrawn = false;
  auto drawSky = [&] {
    skyDrawn = true;
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(backdropProgram_);
    glBindTexture(GL_TEXTURE_2D, skyTexture_);
    glUniform1i(uniform(backdropProgram_, kSky), 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.array());
    glUseProgram(program);
  };
  const float fogDensity = 0.012f;
  auto useWorld = [&](GLuint p, const glm::mat4& vp) {
    program = p;
    environment(p);
    glUniformMatrix4fv(uniform(p, kViewProj), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(uniform(p, kFog), fog ? 1 : 0);
    glUniform1f(uniform(p, kFogFall), fogDensity * fogDensity / std::log(2.0f));
    glUniformMatrix4fv(uniform(p, kShadow), 1, GL_FALSE, glm::value_ptr(shadow));
    glUniform3fv(uniform(p, kAmbientSky), 1, glm::value_ptr(env_.ambientSky));
    glUniform3fv(uniform(p, kAmbientGround), 1, glm::value_ptr(env_.ambientGround));
    glUniform3fv(uniform(p, kSun), 1, glm::value_ptr(env_.sun));
    glUniform4fv(uniform(p, kSpotPos), 1, glm::value_ptr(env_.spotPos));
    glUniform4fv(uniform(p, kSpotDir), 1, glm::value_ptr(env_.spotDir));
    glUniform3fv(uniform(p, kSpotColor), 1, glm::value_ptr(env_.spotColor));
    glUniform1i(uniform(p, kPointCount), env_.points);
    glUniform4fv(uniform(p, kPointPos), kMaxPoints, glm::value_ptr(env_.pointPos[0]));
    glUniform3fv(uniform(p, kPointColor), kMaxPoints, glm::value_ptr(env_.pointColor[0]));
    glUniform1i(uniform(p, kSurfaces), 0);
    glUniform1i(uniform(p, kShadowMap), 1);
  };
  useWorld(program, worldViewProj);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.array());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // mirrored z turns the meshes' counter-clockwise faces clockwise
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  bool gunView = false, seeThrough = false;
  forRuns([&](size_t first, size_t end) {
    const Item& it = items_[order_[first].second];
    if (!(reach_[order_[first].second] & kInView)) return;  // out of view, only casting a shadow into it
    if (it.viewModel && !screen) return;  // a picture of the map has no first-person gun
    if (it.viewModel != gunView) {
      gunView = it.viewModel;
      glUniformMatrix4fv(uniform(program, kViewProj), 1, GL_FALSE,
                         glm::value_ptr(gunView ? gunViewProj : worldViewProj));
    }
    if (it.blend != Blend::Opaque) {
      if (!skyDrawn) drawSky();
      if (!seeThrough) useWorld(programs_[variant | 4], gunView ? gunViewProj : worldViewProj);
      seeThrough = true;
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      if (it.blend == Blend::Additive) glBlendFunc(GL_ONE, GL_ONE);
      else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawRun(first, end - first);
  });
  if (!skyDrawn) drawSky();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  return viewProj;
}

void WorldRenderer::drawScope(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(scopeProgram_);
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  glUniform2f(uniform(scopeProgram_, kAspect), aspect, 1.0f);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void WorldRenderer::render(engine::Engine& eng, int width, int height, Pictures& pictures) {
  const double cpu0 = threadSeconds();
  gather(eng);
  light(eng);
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
      drawCamera(*c, r.fog, r.fieldOfView, kTargetSize, kTargetSize, false, false);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      pictures.setRenderTexture(r.target, t.color);
    }
  }
  engine::Camera* c = screen ? cameraFor(*screen) : nullptr;
  hasScreen_ = c != nullptr;
  if (!c) {
    // No camera renders: the screen stays black, as it does on the phone.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const float scale = std::clamp(quality_.resolution, 0.25f, 1.0f);
  const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
  lastEye_ = c->object().transform.position();
  // Looking through the sniper's scope: the gun goes out of view and the scope's round glass in.
  const bool scoped = screen->fieldOfView <= kScopeFieldOfView;
  if (scoped) std::erase_if(items_, [](const Item& it) { return it.viewModel; });
  struct ScopeAfter {
    WorldRenderer* self;
    bool on;
    int width, height;
    ~ScopeAfter() {
      if (on) self->drawScope(width, height);
    }
  } scope{this, scoped, width, height};
  if (w == width && h == height) {
    screenViewProj_ = drawCamera(*c, screen->fog, screen->fieldOfView, width, height, quality_.shadows, true);
    return;
  }
  // A smaller picture of the world, stretched over the window (the 2-D layers stay sharp).
  if (scaled_.width != w || scaled_.height != h) {
    releaseScaled();
    scaled_.width = w;
    scaled_.height = h;
    glGenTextures(1, &scaled_.color);
    glBindTexture(GL_TEXTURE_2D, scaled_.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &scaled_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scaled_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &scaled_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaled_.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaled_.depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scaled_.fbo);
  screenViewProj_ = drawCamera(*c, screen->fog, screen->fieldOfView, w, h, quality_.shadows, true);
  // Stretched by drawing it as a picture: the software renderer's filtered blit costs more.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(backdropProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scaled_.color);
  glUniform1i(uniform(backdropProgram_, kSky), 0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace outpost::desktop

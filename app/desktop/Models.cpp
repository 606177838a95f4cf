#include "app/desktop/Models.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace outpost::desktop {
namespace {

bool has(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

glm::mat4 boxAt(glm::vec3 c, glm::vec3 size) { return glm::scale(glm::translate(glm::mat4(1), c), size); }
// A rod along z (the unit cylinder stands along y, two high).
glm::mat4 rodZ(glm::vec3 c, float diameter, float length) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1), c), glm::half_pi<float>(), {1, 0, 0}),
                    {diameter, length / 2, diameter});
}
glm::mat4 tilted(glm::mat4 m, float pitch) { return m * glm::rotate(glm::mat4(1), pitch, {1, 0, 0}); }

const glm::vec3 kSteel{0.14f, 0.145f, 0.16f};
const glm::vec3 kBlued{0.22f, 0.23f, 0.26f};
const glm::vec3 kPolymer{0.09f, 0.09f, 0.1f};
const glm::vec3 kBlade{0.78f, 0.8f, 0.84f};
const glm::vec3 kOrange{0.55f, 0.30f, 0.12f};

struct GunBuilder {
  std::vector<Part>& out;
  void box(glm::vec3 c, glm::vec3 s, glm::vec3 col, float pitch = 0, Surface surf = Surface::None) {
    out.push_back({tilted(glm::translate(glm::mat4(1), c), pitch) * glm::scale(glm::mat4(1), s), Shape::Cube, col, surf});
  }
  void rod(glm::vec3 c, float d, float len, glm::vec3 col) { out.push_back({rodZ(c, d, len), Shape::Cylinder, col}); }
  // A box turned into a rhombus seen from the side: corners halfLength before and behind `c`
  // along z and halfHeight above and below it (a blade's point).
  void rhombus(glm::vec3 c, float thickness, float halfLength, float halfHeight, glm::vec3 col) {
    const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1), c), {thickness, halfHeight * glm::root_two<float>(),
                                                                     halfLength * glm::root_two<float>()});
    out.push_back({m * glm::rotate(glm::mat4(1), glm::quarter_pi<float>(), {1, 0, 0}), Shape::Cube, col});
  }
  void wood(glm::vec3 c, glm::vec3 s, float pitch = 0) { box(c, s, glm::vec3(1), pitch, Surface::Wood); }
  // A pistol grip under the receiver, raked back.
  void grip(glm::vec3 col, float z = 0) { box({0, -0.055f, z - 0.01f}, {0.03f, 0.11f, 0.045f}, col, 0.3f); }
  void trigger(float z = 0.04f) { box({0, -0.02f, z}, {0.008f, 0.03f, 0.05f}, kSteel); }
};

}  // namespace

bool gunParts(std::string_view mesh, std::vector<Part>& out) {
  GunBuilder g{out};
  if (has(mesh, "knife")) {
    // A combat knife, 30 cm: a 12 cm ringed grip with a pommel, a guard, and an 18 cm blade
    // 3.6 cm deep narrowing over its last 6 cm to the point.
    const glm::vec3 grip{0.2f, 0.13f, 0.08f}, ring{0.12f, 0.08f, 0.05f};
    g.box({0, 0.002f, -0.083f}, {0.03f, 0.034f, 0.014f}, kSteel);         // pommel
    g.box({0, 0.002f, -0.02f}, {0.026f, 0.03f, 0.112f}, grip);             // grip
    for (int i = 0; i < 5; ++i)                                            // its rings
      g.box({0, 0.002f, -0.064f + 0.022f * static_cast<float>(i)}, {0.028f, 0.032f, 0.005f}, ring);
    g.box({0, -0.002f, 0.038f}, {0.026f, 0.072f, 0.01f}, kSteel);          // guard
    g.rhombus({0, 0.004f, 0.159f}, 0.005f, 0.063f, 0.018f, kBlade);         // point (its back half under the blade)
    g.box({0, 0.004f, 0.101f}, {0.005f, 0.036f, 0.116f}, kBlade);          // blade
    g.box({0, 0.013f, 0.095f}, {0.0056f, 0.005f, 0.09f}, kBlade * 0.62f);  // fuller
    g.box({0, -0.0105f, 0.101f}, {0.0056f, 0.007f, 0.116f}, glm::min(kBlade * 1.15f, glm::vec3(1)));  // bevelled edge
    return true;
  }
  if (has(mesh, "1911") || has(mesh, "pistol")) {
    // A 1911, 22 cm long and 13.5 cm high: a 21 cm slide over a frame with a trigger guard, and
    // a 9 cm grip raked back 18 degrees, its top under the slide's back third.
    constexpr float kRake = 0.31f;
    const glm::vec3 down{0, -std::cos(kRake), -std::sin(kRake)};  // along the grip, top to base
    const glm::vec3 gripTop{0, 0.0f, -0.026f};
    g.box({0, 0.03f, 0.05f}, {0.024f, 0.03f, 0.21f}, kBlued);              // slide
    for (int i = 0; i < 4; ++i)                                            // its grasping grooves
      g.box({0, 0.03f, -0.046f + 0.007f * static_cast<float>(i)}, {0.025f, 0.024f, 0.002f}, kSteel);
    g.box({0, 0.007f, 0.035f}, {0.022f, 0.016f, 0.17f}, kSteel);           // frame
    g.box(gripTop + down * 0.045f, {0.028f, 0.09f, 0.046f}, kSteel, kRake);  // grip: its straps
    g.box(gripTop + down * 0.048f, {0.031f, 0.074f, 0.032f}, glm::vec3(1), kRake, Surface::Wood);  // and panels
    g.box(gripTop + down * 0.092f, {0.028f, 0.006f, 0.044f}, kSteel, kRake);  // magazine base
    g.box({0, 0.004f, -0.058f}, {0.022f, 0.01f, 0.02f}, kSteel);           // grip safety's tang
    g.box({0, 0.046f, -0.058f}, {0.008f, 0.014f, 0.008f}, kSteel, -0.4f);  // hammer
    g.box({0, -0.023f, 0.026f}, {0.008f, 0.004f, 0.048f}, kSteel);         // trigger guard: its bow
    g.box({0, -0.011f, 0.049f}, {0.008f, 0.026f, 0.004f}, kSteel, -0.2f);  // and its front
    g.box({0, -0.008f, 0.014f}, {0.006f, 0.016f, 0.006f}, kSteel);         // trigger
    g.rod({0, 0.03f, 0.156f}, 0.012f, 0.006f, kPolymer);                   // muzzle
    g.box({0, 0.048f, 0.145f}, {0.004f, 0.007f, 0.006f}, kSteel);          // front sight
    g.box({0, 0.048f, -0.048f}, {0.016f, 0.007f, 0.008f}, kSteel);         // rear sight
    return true;
  }
  if (has(mesh, "shotgun")) {
    g.box({0, 0.02f, 0.04f}, {0.045f, 0.065f, 0.24f}, kSteel);             // receiver
    g.rod({0, 0.04f, 0.42f}, 0.024f, 0.56f, kBlued);                       // barrel
    g.rod({0, 0.012f, 0.36f}, 0.022f, 0.42f, kSteel);                      // magazine tube
    g.wood({0, 0.008f, 0.33f}, {0.048f, 0.045f, 0.18f});                    // pump
    g.wood({0, -0.025f, -0.26f}, {0.04f, 0.09f, 0.34f}, -0.12f);            // stock
    g.grip(glm::vec3(0.35f, 0.22f, 0.12f), -0.06f);
    g.trigger(0.0f);
    g.box({0, 0.058f, 0.69f}, {0.006f, 0.01f, 0.008f}, kSteel);            // bead
    return true;
  }
  if (has(mesh, "mp5") || has(mesh, "smg")) {
    g.box({0, 0.03f, 0.05f}, {0.045f, 0.06f, 0.3f}, kPolymer);             // receiver
    g.box({0, 0.015f, 0.25f}, {0.052f, 0.05f, 0.12f}, kSteel);             // handguard
    g.rod({0, 0.035f, 0.34f}, 0.018f, 0.1f, kSteel);                       // barrel
    g.box({0, -0.07f, 0.12f}, {0.022f, 0.13f, 0.04f}, kSteel, -0.35f);     // curved magazine
    g.box({-0.012f, 0.03f, -0.2f}, {0.008f, 0.01f, 0.2f}, kSteel);         // stock rods
    g.box({0.012f, 0.03f, -0.2f}, {0.008f, 0.01f, 0.2f}, kSteel);
    g.box({0, 0.0f, -0.3f}, {0.035f, 0.08f, 0.015f}, kPolymer);            // butt plate
    g.box({0, 0.075f, 0.02f}, {0.02f, 0.02f, 0.08f}, kSteel);              // drum sight
    g.box({0, 0.075f, 0.3f}, {0.02f, 0.025f, 0.012f}, kSteel);             // front sight ring
    g.grip(kPolymer);
    g.trigger();
    return true;
  }
  if (has(mesh, "ak47") || has(mesh, "ak-47") || has(mesh, "warriorrifle")) {
    const bool heavy = has(mesh, "warrior");  // the Warrior's machine gun: longer, with a drum
    g.box({0, 0.03f, 0.02f}, {0.05f, 0.065f, 0.3f}, kSteel);               // receiver
    g.wood({0, 0.025f, 0.27f}, {0.055f, 0.055f, 0.2f});                     // handguard
    g.rod({0, 0.065f, 0.24f}, 0.02f, 0.2f, kSteel);                        // gas tube
    g.rod({0, 0.035f, heavy ? 0.58f : 0.48f}, 0.018f, heavy ? 0.45f : 0.26f, kSteel);  // barrel
    if (heavy) {
      g.rod({0, -0.08f, 0.06f}, 0.16f, 0.07f, kSteel);                     // drum
      g.box({0, 0.0f, 0.5f}, {0.1f, 0.01f, 0.01f}, kSteel);                // bipod
    } else {
      g.box({0, -0.1f, 0.1f}, {0.03f, 0.2f, 0.06f}, kOrange, -0.38f);      // curved magazine
    }
    g.wood({0, -0.02f, -0.27f}, {0.042f, 0.1f, 0.3f}, -0.15f);             // stock
    g.box({0, 0.075f, 0.42f}, {0.006f, 0.03f, 0.01f}, kSteel);             // front sight
    g.grip(glm::vec3(0.45f, 0.28f, 0.14f), -0.05f);
    g.trigger(-0.01f);
    return true;
  }
  if (has(mesh, "m4") || has(mesh, "rifle")) {
    g.box({0, 0.03f, 0.03f}, {0.045f, 0.06f, 0.3f}, kPolymer);             // receiver
    g.box({0, 0.07f, 0.03f}, {0.024f, 0.018f, 0.26f}, kSteel);             // rail
    g.box({0, 0.03f, 0.3f}, {0.055f, 0.055f, 0.24f}, kBlued);              // handguard
    for (int i = 0; i < 4; ++i) g.box({0, 0.03f, 0.2f + 0.06f * static_cast<float>(i)}, {0.058f, 0.058f, 0.012f}, kPolymer);
    g.rod({0, 0.03f, 0.52f}, 0.014f, 0.2f, kSteel);                        // barrel
    g.box({0, 0.07f, 0.45f}, {0.008f, 0.05f, 0.012f}, kSteel);             // front sight post
    g.box({0, -0.09f, 0.1f}, {0.026f, 0.16f, 0.06f}, kSteel, -0.12f);      // magazine
    g.rod({0, 0.035f, -0.2f}, 0.03f, 0.16f, kPolymer);                     // buffer tube
    g.box({0, 0.005f, -0.3f}, {0.04f, 0.09f, 0.14f}, kPolymer);            // stock
    g.grip(kPolymer);
    g.trigger();
    return true;
  }
  if (has(mesh, "sniper") || has(mesh, "dragunov")) {
    g.box({0, 0.03f, 0.03f}, {0.05f, 0.06f, 0.3f}, kSteel);                // receiver
    g.wood({0, 0.025f, 0.3f}, {0.052f, 0.055f, 0.24f});                     // handguard
    g.rod({0, 0.035f, 0.68f}, 0.018f, 0.56f, kSteel);                      // long barrel
    g.rod({0, 0.035f, 0.97f}, 0.026f, 0.06f, kSteel);                      // flash hider
    g.rod({0, 0.105f, 0.05f}, 0.036f, 0.3f, kPolymer);                     // scope tube
    g.rod({0, 0.105f, 0.22f}, 0.05f, 0.05f, kPolymer);                     // objective bell
    g.rod({0, 0.105f, -0.12f}, 0.044f, 0.05f, kPolymer);                   // eyepiece
    g.box({0, 0.075f, 0.05f}, {0.02f, 0.03f, 0.12f}, kSteel);              // mount
    g.box({0, -0.07f, 0.1f}, {0.026f, 0.1f, 0.07f}, kSteel, -0.15f);       // magazine
    g.wood({0, 0.02f, -0.2f}, {0.04f, 0.03f, 0.3f});                        // skeleton stock: top bar
    g.wood({0, -0.08f, -0.26f}, {0.04f, 0.03f, 0.24f}, 0.12f);             // lower bar
    g.wood({0, -0.035f, -0.37f}, {0.042f, 0.13f, 0.06f});                   // butt
    g.grip(glm::vec3(0.45f, 0.28f, 0.14f), -0.03f);
    g.trigger();
    return true;
  }
  if (has(mesh, "cannon")) {  // Steel's hand cannon: a fat barrel on a heavy body
    g.box({0, 0.04f, 0.05f}, {0.12f, 0.14f, 0.4f}, kBlued);
    g.rod({0, 0.06f, 0.45f}, 0.1f, 0.45f, kSteel);
    g.rod({0, 0.06f, 0.69f}, 0.13f, 0.05f, kPolymer);
    g.box({0, 0.14f, 0.0f}, {0.05f, 0.05f, 0.2f}, kPolymer);
    g.grip(kPolymer);
    return true;
  }
  return false;
}

void gunExtent(const std::vector<Part>& parts, glm::vec3& centre, float& radius) {
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const Part& p : parts)
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
          const glm::vec3 v = glm::vec3(p.local * glm::vec4(x, y * (p.shape == Shape::Cylinder ? 2.0f : 1.0f), z, 1));
          lo = glm::min(lo, v);
          hi = glm::max(hi, v);
        }
  centre = (lo + hi) * 0.5f;
  radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
}

Build buildForMesh(std::string_view mesh) {
  if (has(mesh, "hacker")) return Build::Hacker;
  if (has(mesh, "warrior")) return Build::Warrior;
  if (has(mesh, "steel")) return Build::Steel;
  if (has(mesh, "civilian") || has(mesh, "villager") || has(mesh, "hostage")) return Build::Civilian;
  return Build::Soldier;
}

Pose poseFor(std::string_view state, float t, float stride) {
  Pose p;
  // The rifle is held at the ready in both hands in every state but death.
  p.shoulderR = 0.5f;
  p.elbowR = 1.45f;
  p.shoulderL = 0.85f;
  p.elbowL = 1.05f;
  p.armInL = 0.55f;
  p.armInR = 0.12f;
  p.spine = 0.03f * std::sin(t * 1.7f);  // breathing
  const bool run = has(state, "run"), walk = has(state, "walk") || has(state, "strafe");
  if (has(state, "die") || has(state, "dead") || has(state, "death")) {
    // A short buckle, then down on the back, and it stays there.
    const float k = std::clamp(t / 0.7f, 0.0f, 1.0f);
    p.fall = k * k;
    p.spine = -0.3f * std::sin(k * glm::pi<float>());
    p.hipL = 0.1f * k;
    p.hipR = 0.3f * k;
    p.kneeL = 0.2f * k;
    p.kneeR = 0.6f * k;
    p.shoulderL = p.shoulderR = 0.5f * (1 - k) + 0.25f;
    p.elbowL = p.elbowR = 0.4f;
    p.armInL = p.armInR = -1.1f * k;  // arms flung out to the sides
    p.neck = -0.3f * k;
    return p;
  }
  if (run || walk) {
    const float swing = run ? 0.7f : 0.42f;
    const float s = std::sin(stride), c = std::cos(stride);
    p.hipL = swing * s;
    p.hipR = -swing * s;
    p.kneeL = (run ? 0.35f : 0.12f) + (run ? 1.1f : 0.55f) * std::max(0.0f, -c);
    p.kneeR = (run ? 0.35f : 0.12f) + (run ? 1.1f : 0.55f) * std::max(0.0f, c);
    p.spine = run ? 0.22f : 0.06f;
    p.twist = 0.08f * s;
    p.drop = (run ? 0.05f : 0.02f) * std::abs(c);
  }
  if (has(state, "aim") || has(state, "shoot") || has(state, "fire") || has(state, "attack")) {
    p.spine = 0.05f;
    p.neck = 0.1f;
    p.shoulderR = 0.85f;
    p.elbowR = 1.05f;
    p.shoulderL = 1.15f;
    p.elbowL = 0.55f;
    if (!has(state, "aim")) {
      const float kick = std::exp(-std::fmod(t, 0.5f) * 14.0f);  // each shot jolts the shoulders back
      p.spine -= 0.12f * kick;
      p.shoulderR -= 0.2f * kick;
      p.shoulderL -= 0.2f * kick;
    }
  }
  if (has(state, "reload")) {
    const float w = std::sin(t * 6.0f);
    p.shoulderL = 0.35f + 0.15f * w;
    p.elbowL = 1.5f;
    p.armInL = 0.8f;
    p.neck = 0.35f;
  }
  if (has(state, "crouch")) p = crouched(p);
  if (has(state, "hit") || has(state, "hurt")) p = flinch(p, t);
  return p;
}

Pose crouched(Pose p) {
  p.drop = 0.42f;
  p.hipL = 1.35f;
  p.kneeL = 2.1f;
  p.hipR = 0.7f;
  p.kneeR = 2.3f;
  p.spine += 0.25f;
  return p;
}

Pose flinch(Pose p, float age) {
  if (age < 0 || age > 0.6f) return p;
  const float k = age < 0.05f ? age / 0.05f : std::exp(-(age - 0.05f) * 8.0f);
  p.spine -= 0.45f * k;  // the chest thrown back
  p.neck -= 0.4f * k;
  p.twist += 0.25f * k;
  p.shoulderL += 0.3f * k;  // the front hand comes off the rifle
  p.elbowL -= 0.3f * k;
  p.kneeL += 0.25f * k;  // and the knees give a little
  p.kneeR += 0.15f * k;
  p.drop += 0.04f * k;
  return p;
}

Pose blend(const Pose& a, const Pose& b, float t) {
  auto m = [t](float x, float y) { return x + (y - x) * t; };
  return {m(a.spine, b.spine),         m(a.neck, b.neck),         m(a.hipL, b.hipL),   m(a.kneeL, b.kneeL),
          m(a.hipR, b.hipR),           m(a.kneeR, b.kneeR),       m(a.shoulderL, b.shoulderL),
          m(a.elbowL, b.elbowL),       m(a.shoulderR, b.shoulderR), m(a.elbowR, b.elbowR),
          m(a.armInL, b.armInL),       m(a.armInR, b.armInR),     m(a.drop, b.drop),   m(a.fall, b.fall),
          m(a.twist, b.twist)};
}

void figureParts(Build build, const Pose& pose, unsigned seed, std::vector<Part>& out) {
  // Proportions and clothes by build.
  struct Look {
    float width = 1, bulk = 1;
    glm::vec3 shirt, trousers, boots{0.1f, 0.09f, 0.08f}, skin{0.80f, 0.62f, 0.48f}, head, arms;
    Surface cloth = Surface::None;
  } k;
  const glm::vec3 white(1);
  switch (build) {
    case Build::Soldier:
      k.shirt = k.trousers = k.arms = white;
      k.cloth = Surface::Camo;
      k.head = {0.30f, 0.34f, 0.22f};
      break;
    case Build::Civilian: {
      const glm::vec3 shirts[] = {{0.75f, 0.7f, 0.6f}, {0.62f, 0.22f, 0.2f}, {0.25f, 0.45f, 0.62f}, {0.8f, 0.62f, 0.25f}};
      k.shirt = k.arms = shirts[seed % 4];
      k.trousers = {0.22f, 0.27f, 0.4f};
      k.head = {0.18f, 0.12f, 0.08f};
      break;
    }
    case Build::Hacker:  // lean, hooded, in black and purple with a green screen-glow visor
      k.width = 0.86f;
      k.shirt = k.arms = {0.2f, 0.15f, 0.3f};
      k.trousers = {0.08f, 0.08f, 0.1f};
      k.head = {0.2f, 0.15f, 0.3f};
      break;
    case Build::Warrior:  // broad, bare-armed, red headband, heavy gun
      k.width = 1.28f;
      k.bulk = 1.15f;
      k.shirt = {0.36f, 0.22f, 0.12f};
      k.arms = k.skin = {0.66f, 0.46f, 0.32f};
      k.trousers = {0.25f, 0.27f, 0.16f};
      k.head = {0.75f, 0.1f, 0.08f};
      break;
    case Build::Steel:  // plated and bulky
      k.width = 1.38f;
      k.bulk = 1.3f;
      k.shirt = k.arms = k.trousers = {0.7f, 0.72f, 0.76f};
      k.head = {0.62f, 0.64f, 0.7f};
      k.cloth = Surface::Metal;
      break;
  }
  auto add = [&](const glm::mat4& m, glm::vec3 c, Surface s = Surface::None, Shape shape = Shape::Cube) {
    out.push_back({m, shape, c, s});
  };
  const float w = k.width, b = k.bulk;
  // The body lies down about its heels as it falls, resting on its back.
  glm::mat4 root = glm::translate(glm::mat4(1), {0, 0.13f * pose.fall, -0.1f * pose.fall}) *
                   glm::rotate(glm::mat4(1), -glm::half_pi<float>() * pose.fall, {1, 0, 0});
  const float hipY = 0.92f - pose.drop;
  const glm::mat4 pelvis = glm::translate(root, {0, hipY, 0});
  add(pelvis * boxAt({0, 0.03f, 0}, {0.34f * w, 0.18f, 0.22f * b}), k.trousers, k.cloth);
  // Legs: thigh and shin hang from the hip, the knee bends back, a boot at the end.
  auto leg = [&](float side, float hip, float knee) {
    const glm::mat4 h = glm::rotate(glm::translate(pelvis, {side * 0.1f * w, 0, 0}), -hip, {1, 0, 0});
    add(h * boxAt({0, -0.22f, 0}, {0.15f * b, 0.46f, 0.16f * b}), k.trousers, k.cloth);
    const glm::mat4 kn = glm::rotate(glm::translate(h, {0, -0.44f, 0}), knee, {1, 0, 0});
    add(kn * boxAt({0, -0.22f, 0}, {0.13f * b, 0.44f, 0.14f * b}), k.trousers, k.cloth);
    add(kn * boxAt({0, -0.43f, 0.04f}, {0.13f * b, 0.1f, 0.25f}), k.boots);
  };
  leg(-1, pose.hipL, pose.kneeL);
  leg(1, pose.hipR, pose.kneeR);
  // The upper body bends forward at the waist and turns a little with the stride.
  const glm::mat4 chest = glm::rotate(glm::rotate(glm::translate(pelvis, {0, 0.1f, 0}), pose.spine, {1, 0, 0}), pose.twist,
                                      {0, 1, 0});
  add(chest * boxAt({0, 0.25f, 0}, {0.42f * w, 0.5f, 0.25f * b}), k.shirt, k.cloth);
  switch (build) {
    case Build::Soldier:
      add(chest * boxAt({0, 0.3f, 0.01f}, {0.45f, 0.32f, 0.29f}), {0.26f, 0.29f, 0.19f});       // vest
      add(chest * boxAt({0, 0.3f, -0.2f}, {0.32f, 0.38f, 0.16f}), {0.3f, 0.32f, 0.22f});        // pack
      add(chest * boxAt({0.1f, 0.2f, 0.15f}, {0.12f, 0.1f, 0.04f}), {0.22f, 0.25f, 0.16f});     // pouches
      add(chest * boxAt({-0.1f, 0.2f, 0.15f}, {0.12f, 0.1f, 0.04f}), {0.22f, 0.25f, 0.16f});
      break;
    case Build::Warrior:
      add(chest * boxAt({0, 0.3f, 0.0f}, {0.5f, 0.3f, 0.3f}), {0.2f, 0.13f, 0.08f});            // bandolier vest
      break;
    case Build::Steel:
      add(chest * boxAt({0, 0.32f, 0.03f}, {0.6f, 0.36f, 0.36f}), {0.55f, 0.57f, 0.62f}, Surface::Metal);  // breastplate
      add(chest * boxAt({0.36f, 0.46f, 0}, {0.26f, 0.16f, 0.3f}), {0.5f, 0.52f, 0.56f}, Surface::Metal);   // pauldrons
      add(chest * boxAt({-0.36f, 0.46f, 0}, {0.26f, 0.16f, 0.3f}), {0.5f, 0.52f, 0.56f}, Surface::Metal);
      break;
    default:
      break;
  }
  // Head and what is on it.
  const glm::mat4 neck = glm::rotate(glm::translate(chest, {0, 0.52f, 0}), pose.neck, {1, 0, 0});
  add(neck * boxAt({0, 0.04f, 0}, {0.1f, 0.08f, 0.1f}), k.skin);
  const glm::mat4 head = glm::translate(neck, {0, 0.18f, 0.01f});
  switch (build) {
    case Build::Steel:
      add(head * boxAt({0, 0.01f, 0}, {0.3f, 0.3f, 0.32f}), k.head, Surface::Metal);
      add(head * boxAt({0, 0.03f, 0.16f}, {0.24f, 0.05f, 0.02f}), {1.0f, 0.25f, 0.1f});  // visor slit
      break;
    case Build::Hacker:
      add(head * boxAt({0, 0, 0}, {0.22f, 0.24f, 0.23f}), k.skin, Surface::None, Shape::Sphere);
      add(head * boxAt({0, 0.04f, -0.03f}, {0.3f, 0.31f, 0.3f}), k.head, Surface::None, Shape::Sphere);  // hood
      add(head * boxAt({0, 0.02f, 0.11f}, {0.18f, 0.04f, 0.03f}), {0.3f, 1.0f, 0.5f});                     // visor
      break;
    case Build::Warrior:
      add(head * boxAt({0, 0, 0}, {0.24f, 0.26f, 0.25f}), k.skin, Surface::None, Shape::Sphere);
      add(head * boxAt({0, 0.07f, 0}, {0.26f, 0.05f, 0.27f}), k.head);  // headband
      break;
    case Build::Soldier:
      add(head * boxAt({0, 0, 0}, {0.22f, 0.24f, 0.23f}), k.skin, Surface::None, Shape::Sphere);
      add(head * boxAt({0, 0.07f, -0.01f}, {0.29f, 0.2f, 0.31f}), k.head, Surface::None, Shape::Sphere);  // helmet
      add(head * boxAt({0, 0.02f, -0.01f}, {0.31f, 0.03f, 0.33f}), k.head * 0.85f);                        // its rim
      break;
    case Build::Civilian:
      add(head * boxAt({0, 0, 0}, {0.22f, 0.24f, 0.23f}), k.skin, Surface::None, Shape::Sphere);
      add(head * boxAt({0, 0.07f, -0.02f}, {0.23f, 0.14f, 0.23f}), k.head, Surface::None, Shape::Sphere);  // hair
      break;
  }
  // Arms: from the shoulders, turned in towards the gun, bent at the elbows.
  auto arm = [&](float side, float shoulder, float elbow, float in) {
    const glm::mat4 s = glm::rotate(glm::rotate(glm::translate(chest, {side * 0.25f * w, 0.44f, 0}), -side * in, {0, 1, 0}),
                                    -shoulder, {1, 0, 0});
    add(s * boxAt({0, -0.14f, 0}, {0.11f * b, 0.3f, 0.11f * b}), k.arms, build == Build::Warrior ? Surface::None : k.cloth);
    const glm::mat4 e = glm::rotate(glm::translate(s, {0, -0.28f, 0}), -elbow, {1, 0, 0});
    add(e * boxAt({0, -0.13f, 0}, {0.1f * b, 0.27f, 0.1f * b}), build == Build::Warrior ? k.skin : k.arms,
        build == Build::Warrior ? Surface::None : k.cloth);
    add(e * boxAt({0, -0.29f, 0}, {0.08f, 0.08f, 0.09f}), build == Build::Soldier ? glm::vec3(0.12f) : k.skin);
  };
  arm(-1, pose.shoulderL, pose.elbowL, pose.armInL);
  arm(1, pose.shoulderR, pose.elbowR, pose.armInR);
}

}  // namespace outpost::desktop

namespace outpost::desktop {

namespace {

// A part's outline seen from the gun's right side: z (the muzzle) to the right, y up.
struct SideQuad {
  glm::vec2 p[4];
  glm::vec3 color;
};

std::vector<SideQuad> sideView(const std::vector<Part>& parts, glm::vec2& lo, glm::vec2& hi) {
  std::vector<SideQuad> quads;
  lo = glm::vec2(1e9f);
  hi = glm::vec2(-1e9f);
  for (const Part& part : parts) {
    const float yScale = part.shape == Shape::Cylinder ? 1.0f : 0.5f;
    SideQuad q;
    const glm::vec2 corners[4] = {{-0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {-0.5f, 1}};  // (z, y) of the unit shape
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 v = glm::vec3(part.local * glm::vec4(0.5f, corners[i].y * yScale, corners[i].x, 1));
      q.p[i] = {v.z, v.y};
    }
    if (part.shape == Shape::Cylinder) {  // a rod along z: its side is length by diameter
      const glm::vec3 c = glm::vec3(part.local * glm::vec4(0, 0, 0, 1));
      const glm::vec3 along = glm::vec3(part.local * glm::vec4(0, 1, 0, 0));
      const float d = glm::length(glm::vec3(part.local * glm::vec4(1, 0, 0, 0)));
      const glm::vec2 a{c.z - along.z, c.y}, b{c.z + along.z, c.y};
      q.p[0] = a + glm::vec2(0, -d / 2);
      q.p[1] = b + glm::vec2(0, -d / 2);
      q.p[2] = b + glm::vec2(0, d / 2);
      q.p[3] = a + glm::vec2(0, d / 2);
    }
    for (const glm::vec2& p : q.p) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    q.color = part.surface == Surface::Wood ? glm::vec3(0.58f, 0.37f, 0.2f) : part.color;
    quads.push_back(q);
  }
  return quads;
}

}  // namespace

glm::vec2 gunSideSize(const std::vector<Part>& parts) {
  glm::vec2 lo, hi;
  sideView(parts, lo, hi);
  return parts.empty() ? glm::vec2(0) : hi - lo;
}

std::vector<std::uint8_t> paintGunPicture(const std::vector<Part>& parts, int size) {
  // Each part's outline is its box's face towards the viewer, filled in its colour with light
  // from above and a dark rim; the gun's longer side spans kGunPictureSpan of the picture.
  glm::vec2 lo, hi;
  const std::vector<SideQuad> quads = sideView(parts, lo, hi);
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  if (quads.empty()) return px;
  const glm::vec2 extent = hi - lo;
  const float scale = kGunPictureSpan * static_cast<float>(size) / std::max(extent.x, extent.y);
  const glm::vec2 mid = (lo + hi) * 0.5f;
  auto toPixel = [&](glm::vec2 p) {
    return glm::vec2(static_cast<float>(size) * 0.5f + (p.x - mid.x) * scale, static_cast<float>(size) * 0.5f - (p.y - mid.y) * scale);
  };
  for (const SideQuad& q : quads) {
    glm::vec2 s[4];
    glm::vec2 bl(1e9f), br(-1e9f);
    for (int i = 0; i < 4; ++i) {
      s[i] = toPixel(q.p[i]);
      bl = glm::min(bl, s[i]);
      br = glm::max(br, s[i]);
    }
    // Edge distances of a convex quad, whichever way round it winds.
    float area = 0;
    for (int i = 0; i < 4; ++i) area += s[i].x * s[(i + 1) % 4].y - s[(i + 1) % 4].x * s[i].y;
    const float sign = area < 0 ? -1.0f : 1.0f;
    const int x0 = std::max(0, static_cast<int>(bl.x) - 1), x1 = std::min(size - 1, static_cast<int>(br.x) + 1);
    const int y0 = std::max(0, static_cast<int>(bl.y) - 1), y1 = std::min(size - 1, static_cast<int>(br.y) + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        float inside = 1e9f;
        for (int i = 0; i < 4; ++i) {
          const glm::vec2 e = s[(i + 1) % 4] - s[i];
          const float len = glm::length(e);
          if (len < 1e-4f) continue;
          inside = std::min(inside, sign * (e.x * (p.y - s[i].y) - e.y * (p.x - s[i].x)) / len);
        }
        if (inside < -0.5f) continue;
        const float cover = std::clamp(inside + 0.5f, 0.0f, 1.0f);
        const float up = 1.0f - (p.y - bl.y) / std::max(br.y - bl.y, 1.0f);  // lighter at the top
        glm::vec3 c = q.color * (0.7f + 0.55f * up) + glm::vec3(0.06f);
        if (inside < 1.2f) c *= 0.55f;  // the rim
        std::uint8_t* o = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
        const float a0 = static_cast<float>(o[3]) / 255.0f, a = cover + a0 * (1 - cover);
        for (int k = 0; k < 3; ++k) {
          const float v = std::clamp(c[k], 0.0f, 1.0f) * 255.0f;
          o[k] = static_cast<std::uint8_t>((v * cover + static_cast<float>(o[k]) * a0 * (1 - cover)) / std::max(a, 1e-4f));
        }
        o[3] = static_cast<std::uint8_t>(a * 255.0f);
      }
  }
  return px;
}

}  // namespace outpost::desktop

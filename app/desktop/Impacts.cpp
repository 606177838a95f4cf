#include "app/desktop/Impacts.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/Impacts.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace outpost::desktop {
namespace {

using Matter = kits::fps::Impacts::Matter;

constexpr float kGravity = 9.8f;
constexpr float kSparkLight = 0.08f;   // seconds the sparks light their surroundings
constexpr float kStrayReach = 80;      // metres: a soldier's shot from further off shows nothing near the player

// A unit box stretched from `at` along `dir` (length) and `width` across it.
glm::mat4 along(glm::vec3 at, glm::vec3 dir, float width, float length) {
  const glm::vec3 z = glm::normalize(dir);
  const glm::vec3 x = glm::normalize(glm::cross(std::abs(z.y) > 0.95f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), z));
  const glm::vec3 y = glm::cross(z, x);
  glm::mat4 m(1);
  m[0] = glm::vec4(x * width, 0);
  m[1] = glm::vec4(y * width, 0);
  m[2] = glm::vec4(z * length, 0);
  m[3] = glm::vec4(at - z * (length * 0.5f), 1);
  return m;
}

glm::vec3 dustColor(Matter m) {
  switch (m) {
    case Matter::Concrete: return {0.62f, 0.60f, 0.56f};
    case Matter::Wood: return {0.52f, 0.40f, 0.26f};
    case Matter::Metal: return {0.55f, 0.55f, 0.56f};
    case Matter::Flesh: return {0.55f, 0.04f, 0.04f};
    case Matter::Dirt: break;
  }
  return {0.50f, 0.42f, 0.30f};
}

// A quad (it faces -z) turned to face the eye, `size` across.
glm::mat4 facing(glm::vec3 at, glm::vec3 eye, float size) {
  glm::vec3 z = at - eye;
  if (glm::dot(z, z) < 1e-6f) z = {0, 0, 1};
  glm::mat4 m = along(at, z, size, 1);
  m[2] = glm::vec4(glm::normalize(z), 0);
  m[3] = glm::vec4(at, 1);
  return m;
}

bool isPlayer(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (p->tag == "Player") return true;
  return false;
}

}  // namespace

glm::vec3 ImpactEffects::scatter(float r) {
  glm::vec3 v;
  do v = {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
  while (glm::dot(v, v) > 1);
  return v * r;
}

void ImpactEffects::burst(int matterIndex, glm::vec3 point, glm::vec3 normal, double born) {
  const auto matter = static_cast<Matter>(matterIndex);
  if (glm::dot(normal, normal) < 1e-6f) normal = {0, 1, 0};
  normal = glm::normalize(normal);
  const glm::vec3 at = point + normal * 0.04f;
  const glm::vec3 dust = dustColor(matter);
  auto add = [&](Particle p) {
    if (particles_.size() < kMaxParticles) particles_.push_back(p);
  };
  if (matter == Matter::Flesh) {
    for (int i = 0; i < 4; ++i)  // a spray of blood mist, thinning as it spreads
      add({at, normal * uniform(0.6f, 1.4f) + scatter(0.6f), {dust, 0.9f}, born, uniform(0.35f, 0.5f),
           uniform(0.18f, 0.26f), uniform(0.5f, 0.7f), 1.0f, 5.0f, Shape::Quad});
    for (int i = 0; i < 7; ++i)  // and drops that fall
      add({at, normal * uniform(1.0f, 2.5f) + scatter(1.2f) + glm::vec3(0, 1, 0), {0.38f, 0.02f, 0.02f, 1}, born,
           uniform(0.35f, 0.55f), 0.035f, 0.025f, kGravity, 0.5f});
    return;
  }
  const bool metal = matter == Matter::Metal;
  for (int i = 0; i < (metal ? 1 : 5); ++i)  // the dust knocked off, drifting and spreading
    add({at, normal * uniform(0.5f, 1.5f) + scatter(0.4f), {dust, metal ? 0.45f : 0.7f}, born,
         uniform(0.7f, 1.1f), uniform(0.3f, 0.4f), uniform(1.0f, 1.3f), 0.4f, 3.0f, Shape::Quad});
  for (int i = 0; i < (metal ? 2 : 6); ++i)  // crumbs and chips thrown off the face
    add({at, normal * uniform(1.5f, 3.5f) + scatter(2.0f), {dust * 0.6f, 1}, born, uniform(0.4f, 0.6f),
         uniform(0.03f, 0.05f), 0.03f, kGravity, 0.5f, Shape::Cube});
  if (!metal) return;
  add({at, glm::vec3(0), {1.0f, 0.85f, 0.55f, 1}, born, 0.05f, 0.25f, 0.1f, 0, 0, Shape::Sphere, true});  // the flash
  for (int i = 0; i < 12; ++i)  // sparks, hot white to orange
    add({at, normal * uniform(2.0f, 5.0f) + scatter(4.0f), {1.0f, uniform(0.65f, 0.9f), 0.3f, 1}, born,
         uniform(0.15f, 0.35f), 0.018f, 0.012f, kGravity, 1.0f, Shape::Cube, true});
}

void ImpactEffects::strayShot(engine::Engine& eng, glm::vec3 from, const glm::vec3& eye, double born) {
  if (glm::distance(from, eye) > kStrayReach) return;
  // Aimed at the player, it goes past: into the ground round the feet or what stands behind.
  const float turn = uniform(0, 6.2832f), off = uniform(0.7f, 2.5f);
  const glm::vec3 target = eye + glm::vec3(std::cos(turn) * off, -uniform(1.1f, 1.75f), std::sin(turn) * off);
  const glm::vec3 dir = glm::normalize(target - from);
  const float reach = glm::distance(target, from) * 2 + 5;
  const engine::Physics& physics = engine::Physics::of(eng);
  float travelled = 0;
  for (int i = 0; i < 4 && travelled < reach; ++i) {
    const auto hit = physics.raycast(from + dir * travelled, dir, reach - travelled, engine::kDefaultRaycastLayers,
                                     engine::TriggerHits::Ignore);
    if (!hit) return;
    // The shooter's own body by its muzzle, the player it misses and a comrade it does not
    // hurt do not stop it.
    const Matter matter = kits::fps::Impacts::matterOf(hit->object());
    if (travelled + hit->distance < 1.2f || isPlayer(hit->object()) || matter == Matter::Flesh) {
      travelled += hit->distance + 0.05f;
      continue;
    }
    burst(static_cast<int>(matter), hit->point, hit->normal, born);
    return;
  }
}

void ImpactEffects::update(engine::Engine& eng, const glm::vec3& eye) {
  struck_.clear();
  taken_ = kits::fps::Impacts::of(eng).after(taken_, [&](const kits::fps::Impacts::Record& r) {
    if (r.kind == kits::fps::Impacts::Kind::Fired) return strayShot(eng, r.point, eye, r.time);
    burst(static_cast<int>(r.matter), r.point, r.normal, r.time);
    if (r.struck.slot) struck_.push_back(r.struck);
  });
  const double now = eng.time.time;
  std::erase_if(particles_, [&](const Particle& p) { return now - p.born >= p.life || now < p.born - 1; });
  specks_.clear();
  glows_.clear();
  for (const Particle& p : particles_) {
    const auto age = static_cast<float>(std::max(0.0, now - p.born));
    const float k = age / p.life;
    const float spread = p.drag > 0 ? (1 - std::exp(-p.drag * age)) / p.drag : age;
    const glm::vec3 at = p.from + p.velocity * spread - glm::vec3(0, 0.5f * p.gravity * age * age, 0);
    const float size = p.size0 + (p.size1 - p.size0) * std::sqrt(k);  // spreads fast, then drifts
    glm::vec4 c = p.color;
    if (p.glow) {
      c.a = 1 - k;  // drawn over what is behind, not added: bright on a bright wall too
      const glm::vec3 v = p.velocity * std::exp(-p.drag * age) - glm::vec3(0, p.gravity * age, 0);
      const float speed = glm::length(v);
      const glm::mat4 m = p.shape == Shape::Cube && speed > 0.01f ? along(at, v, size, size + speed * 0.03f)
                                                                   : glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(size));
      specks_.push_back({m, c, p.shape, true});
      if (p.shape == Shape::Sphere && age < kSparkLight)
        glows_.push_back({at, glm::vec3(1.0f, 0.6f, 0.25f) * (1 - age / kSparkLight)});
      continue;
    }
    if (c.a < 1) c.a *= std::pow(1 - k, 1.5f);  // mist thins out; crumbs stay solid till they land
    const glm::mat4 m = p.shape == Shape::Quad ? facing(at, eye, size) : glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(size));
    specks_.push_back({m, c, p.shape, false});
  }
}

}  // namespace outpost::desktop

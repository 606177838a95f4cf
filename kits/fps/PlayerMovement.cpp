/*
 * Moves an upright capsule through the physics world under the player's control. In each unpaused
 * frame update turns input into a wanted horizontal speed, eases velocity_ towards it, applies
 * jump and gravity, and hands the displacement to move. There the feet advance in short pieces:
 * depenetrate pushes them out of overlaps and clips velocity_, guided by classify, which tells
 * floors and low edges from walls. The resulting grounded_ carries over to the next frame, where
 * it governs acceleration, sprinting and jumping. The contact queries share one buffer, contacts_,
 * which each of them refills.
 */
#include "kits/fps/PlayerMovement.h"

#include "kits/fps/Surface.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/KitSound.h"
#include "kits/fps/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace kits::fps {
namespace {

constexpr float kDefaultRadius = 0.4f;
constexpr float kOverlap = 1e-4f;   // deeper than this is inside something
constexpr float kTouching = 2e-3f;  // a resting contact left by the last push, not a block
constexpr int kResolveIterations = 6;
constexpr float kLandSoundSpeed = 4;  // m/s of fall that sounds like a landing

// Lands exactly on the target once it is within maxStep, so the speed never overshoots. From 0
// towards 4 m/s at 40 m/s² and a 0.02 s frame, each step is 0.8 and full speed takes five frames.
glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  return len <= maxStep || len <= 0.0f ? to : from + d * (maxStep / len);
}

}  // namespace

void PlayerMovement::describe(engine::ClassBuilder<PlayerMovement>& c) {
  c.field("walkSpeed", &PlayerMovement::walkSpeed)
      .field("sprintSpeed", &PlayerMovement::sprintSpeed)
      .field("crouchSpeed", &PlayerMovement::crouchSpeed)
      .field("groundAcceleration", &PlayerMovement::groundAcceleration)
      .field("airAcceleration", &PlayerMovement::airAcceleration)
      .field("jumpHeight", &PlayerMovement::jumpHeight)
      .field("gravityScale", &PlayerMovement::gravityScale)
      .field("standHeight", &PlayerMovement::standHeight)
      .field("crouchHeight", &PlayerMovement::crouchHeight)
      .field("crouchChangeSpeed", &PlayerMovement::crouchChangeSpeed)
      .field("slopeLimit", &PlayerMovement::slopeLimit)
      .field("stepOffset", &PlayerMovement::stepOffset)
      .field("skinWidth", &PlayerMovement::skinWidth)
      .field("chest", &PlayerMovement::chest)
      .field("chestBelowTop", &PlayerMovement::chestBelowTop)
      .field("lookSensitivity", &PlayerMovement::lookSensitivity)
      .field("footstepSounds", &PlayerMovement::footstepSounds)
      .field("stepDistance", &PlayerMovement::stepDistance)
      .field("jumpSound", &PlayerMovement::jumpSound)
      .field("landSound", &PlayerMovement::landSound)
      .field("footstepVolume", &PlayerMovement::footstepVolume)
      .field("groundSurface", &PlayerMovement::groundSurface);
}

void PlayerMovement::start() {
  input_ = object().getComponent<PlayerInput>();
  player_ = object().getComponent<FPSPlayer>();
  capsule_ = object().getComponent<engine::CapsuleCollider>();
  audio_ = object().getComponent<engine::AudioSource>();
  if (!capsule_)
    engine::log::error("PlayerMovement on '" + object().name +
                       "': no CapsuleCollider on its object; it collides as a capsule of radius 0.4");
  if (crouchHeight > standHeight) crouchHeight = standHeight;
  setHeight(standHeight);
}

// Switched on again (a revive, the end of a cut-scene): no speed carried over.
void PlayerMovement::onEnable() {
  velocity_ = glm::vec3(0);
  grounded_ = false;
}

// Never zero or negative, because move divides by it to choose its number of pieces.
float PlayerMovement::radius() const {
  const engine::CapsuleCollider* c = capsule_.get();
  return c && c->radius > 0 ? c->radius : kDefaultRadius;
}

float PlayerMovement::gravity() const {
  return -engine::Physics::of(engine()).world().gravity().y * gravityScale;
}

void PlayerMovement::setHeight(float h) {
  height_ = std::max(h, 2 * radius());
  if (engine::CapsuleCollider* c = capsule_.get()) {
    c->height = height_;
    c->direction = 1;
    c->center = glm::vec3(0, height_ * 0.5f, 0);
  }
  if (engine::SceneObject* mark = chest.get()) {
    glm::vec3 at = mark->transform.localPosition();
    at.y = std::max(0.0f, height_ - chestBelowTop);
    mark->transform.setLocalPosition(at);
  }
}

void PlayerMovement::teleport(const glm::vec3& position) {
  transform().setPosition(position);
  velocity_ = glm::vec3(0);
  grounded_ = false;
}

// Returns how many entries of contacts_ count. The next call overwrites them, so a caller must
// finish with one result before asking again. The segment ends are the centres of the round caps:
// 0.4 and 1.4 above the feet for height 1.8 and radius 0.4.
std::size_t PlayerMovement::contactsAt(const glm::vec3& feet, float height, float skin) {
  const float r = radius();
  const glm::vec3 a = feet + glm::vec3(0, r, 0);
  const glm::vec3 b = feet + glm::vec3(0, std::max(r, height - r), 0);
  const engine::CapsuleCollider* self = capsule_.get();
  const engine::Physics& physics = engine::Physics::of(engine());
  // Every layer: the one rays skip holds scenery that stops the body alone (PlayerBlocker).
  const std::size_t found = physics.world().capsuleContacts(a, b, r, skin, contacts_, engine::kAllLayers,
                                                            self ? self->id() : engine::ColliderId{});
  // The player's own pieces (colliders on its children) are not in its way.
  std::size_t n = 0;
  // found is capped at the buffer's 32 entries. Kept contacts are packed to the front in place,
  // which works because n never passes i.
  for (std::size_t i = 0; i < std::min(found, contacts_.size()); ++i) {
    const engine::Collider* c = physics.collider(contacts_[i].collider);
    bool mine = false;
    for (const engine::SceneObject* o = c ? &c->object() : nullptr; o && !mine; o = o->parent()) mine = o == &object();
    if (!mine) contacts_[n++] = contacts_[i];
  }
  return n;
}

PlayerMovement::Touch PlayerMovement::classify(const engine::CapsuleContact& c, const glm::vec3& feet,
                                                float& lift) const {
  // At 45 degrees the normal's y must reach about 0.707. On a 30 degree slope it is 0.866, so a
  // depth of 0.0866 needs a rise of 0.1.
  if (c.normal.y >= std::cos(glm::radians(slopeLimit))) {
    lift = c.depth / c.normal.y;  // a floor pushes straight up, so a slope holds the player
    return Touch::Floor;
  }
  // An edge low enough to step on (a kerb, a stair): the round bottom rolls up onto it.
  const float r = radius();
  const glm::vec3 bottom = feet + glm::vec3(0, r, 0);
  const glm::vec2 off(c.point.x - bottom.x, c.point.z - bottom.z);
  const float d2 = glm::dot(off, off);
  if (c.edge && c.point.y < bottom.y && c.point.y - feet.y <= stepOffset && d2 < r * r) {
    // Raises the bottom sphere until it just touches the edge. With radius 0.4, feet at 0 and an
    // edge 0.2 high and 0.3 away sideways, the centre belongs sqrt(0.16 - 0.09) = 0.265 above the
    // edge, so the lift is 0.2 + 0.265 - 0.4 = 0.065.
    lift = c.point.y + std::sqrt(r * r - d2) - bottom.y;
    return Touch::Edge;
  }
  lift = 0;
  return Touch::Wall;
}

PlayerMovement::Resolve PlayerMovement::depenetrate(glm::vec3& feet) {
  Resolve r;
  // Only the deepest overlap is fixed before asking again, since one push can clear other overlaps
  // or cause new ones. The limit bounds the work where there is no way out.
  for (int iter = 0; iter < kResolveIterations; ++iter) {
    const std::size_t n = contactsAt(feet, height_, 0);
    const engine::CapsuleContact* deepest = nullptr;
    for (std::size_t i = 0; i < n; ++i)
      if (contacts_[i].depth > kOverlap && (!deepest || contacts_[i].depth > deepest->depth)) deepest = &contacts_[i];
    if (!deepest) break;
    const glm::vec3 normal = deepest->normal;
    const float depth = deepest->depth;
    float lift = 0;
    if (classify(*deepest, feet, lift) != Touch::Wall && lift > 0) {
      feet.y += lift;
      r.ground = true;
      velocity_.y = std::max(velocity_.y, 0.0f);
      continue;
    }
    const glm::vec3 flat(normal.x, 0, normal.z);
    const float flatLen = glm::length(flat);
    if (normal.y > 0 && flatLen > 1e-4f) {
      // Too steep to stand on: a wall that lets the player slide down, never climb.
      const glm::vec3 away = flat / flatLen;
      // Moving only sideways takes more than the depth: a normal of (0.8, 0.6, 0) with depth 0.04
      // needs 0.05.
      feet += away * (depth / flatLen);
      const float into = glm::dot(velocity_, away);
      // Removes just the speed heading into the surface; the part along it remains, and that is
      // the slide.
      if (into < 0) velocity_ -= away * into;
      r.wall = true;
      continue;
    }
    feet += normal * depth;  // walls and ceilings
    const float into = glm::dot(velocity_, normal);
    if (into < 0) velocity_ -= normal * into;
    if (normal.y > -0.5f) r.wall = true;
  }
  return r;
}

// Tests the full standing height even when the capsule is partly grown, so rising begins only
// where it can finish. Floors and low edges do not count as obstacles, nor do walls no deeper than
// skinWidth.
bool PlayerMovement::roomToStand(const glm::vec3& feet) {
  const std::size_t n = contactsAt(feet, standHeight, 0);
  for (std::size_t i = 0; i < n; ++i) {
    float lift = 0;
    if (contacts_[i].depth > skinWidth && classify(contacts_[i], feet, lift) == Touch::Wall) return false;
  }
  return true;
}

bool PlayerMovement::restingLift(const glm::vec3& feet, float& lift) {
  lift = 0;
  const std::size_t n = contactsAt(feet, height_, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const engine::CapsuleContact& c = contacts_[i];
    if (c.depth <= kOverlap) continue;
    float l = 0;
    if (classify(c, feet, l) != Touch::Wall) lift = std::max(lift, l);
    else if (c.depth > kTouching) return false;
  }
  return true;
}

// Tries the body a full stepOffset lower, then lifts it onto what it meets. Feet at 1.0 with the
// default 0.35 try 0.65, and a lift of 0.25 leaves them at 0.9. A lift above stepOffset would end
// higher than it began.
void PlayerMovement::snapToGround(glm::vec3& feet) {
  const glm::vec3 lowered = feet - glm::vec3(0, stepOffset, 0);
  float lift = 0;
  // Nothing within a step below (a ledge) or something else in the way: it falls instead.
  if (!restingLift(lowered, lift) || lift <= 0 || lift > stepOffset) return;
  feet = lowered + glm::vec3(0, lift, 0);
  grounded_ = true;
}

void PlayerMovement::move(const glm::vec3& delta) {
  glm::vec3 feet = transform().position();
  const bool wasGrounded = grounded_;
  // Short pieces, so no wall is passed through within one.
  const int pieces = std::clamp(static_cast<int>(std::ceil(glm::length(delta) / (radius() * 0.5f))), 1, 16);
  // With radius 0.4 a piece aims for at most 0.2 m, so a move of 0.35 m is split in two.
  const glm::vec3 piece = delta / static_cast<float>(pieces);
  bool ground = false;
  float travelled = 0;
  for (int i = 0; i < pieces; ++i) {
    const glm::vec3 before = feet;
    feet += piece;
    ground = depenetrate(feet).ground || ground;
    travelled += glm::length(glm::vec2(feet.x - before.x, feet.z - before.z));
  }
  // A body resting exactly on the floor overlaps nothing, so this query reaches skinWidth further
  // to find its support.
  if (!ground) {
    const std::size_t n = contactsAt(feet, height_, skinWidth);
    for (std::size_t i = 0; i < n && !ground; ++i) {
      float lift = 0;
      ground = classify(contacts_[i], feet, lift) != Touch::Wall && lift > -skinWidth;
    }
  }
  grounded_ = ground;
  if (!ground && wasGrounded && velocity_.y <= 0) snapToGround(feet);  // down slopes and stairs
  transform().setPosition(feet);
  if (grounded_) {
    velocity_.y = std::max(velocity_.y, 0.0f);
    // Uses the speed kept from the last airborne move, because depenetrate may already have zeroed
    // the fall in velocity_.
    if (!wasGrounded && fallSpeed_ > kLandSoundSpeed) sound::play(audio_.get(), landSound, footstepVolume);
    fallSpeed_ = 0;
    footsteps(travelled);
  } else {
    fallSpeed_ = std::max(0.0f, -velocity_.y);
  }
}

void PlayerMovement::footsteps(float travelled) {
  stepTravel_ += travelled;
  if (stepTravel_ < stepDistance) return;
  stepTravel_ = 0;
  // What is underfoot chooses the step's sound: "footstep_1" on metal plays "footstep_1_metal".
  std::string surface = groundSurface;
  const glm::vec3 feet = transform().position();
  // The ray starts 0.3 m above the feet and ends 0.5 m below them. A miss or a trigger leaves
  // groundSurface in place.
  if (auto hit = engine::Physics::of(engine()).raycast(feet + glm::vec3(0, 0.3f, 0), glm::vec3(0, -1, 0), 0.8f))
    if (!hit->collider->isTrigger) surface = surfaceOf(hit->object(), groundSurface);
  steps_.clear();
  for (const std::string& clip : footstepSounds) steps_.push_back(clip.empty() ? clip : clip + "_" + surface);
  sound::playAny(engine(), audio_.get(), steps_, footstepVolume);
}

void PlayerMovement::update() {
  const float dt = engine().time.deltaTime;
  if (!(dt > 0)) return;  // paused
  const PlayerInput* in = input_.get();
  const FPSPlayer* player = player_.get();
  // While held, the body still brakes, falls and collides. A missing input component counts as
  // held, so in is not null in the block below.
  const bool held = !in || (player && (player->restarting || player->menuDisplayed));
  glm::vec2 wish(0);
  bool jump = false, sprint = false, crouchHeld = false;
  if (!held) {
    // Values that are no numbers (a broken device) move nothing.
    if (std::isfinite(in->moveX) && std::isfinite(in->moveY)) wish = {in->moveX, in->moveY};
    jump = in->jumpPress;
    sprint = in->sprintHold;
    crouchHeld = in->crouchHold;
    if (in->lookX != 0 && std::isfinite(in->lookX))
      transform().rotate(glm::vec3(0, in->lookX * lookSensitivity, 0), engine::Space::World);
  }
  // Crouching toggles on each press (the HUD's crouch button pulses the hold).
  if (crouchHeld && !crouchWasHeld_) wantCrouch_ = !wantCrouch_;
  crouchWasHeld_ = crouchHeld;
  if (jump && wantCrouch_) {  // a jump while crouched stands up first
    wantCrouch_ = false;
    jump = false;
  }
  const glm::vec3 feet = transform().position();
  const float target = wantCrouch_ ? crouchHeight : standHeight;
  // Shrinking needs no check, while growing waits until there is room. From 1.8 to 1.1 at 4 m/s
  // takes 0.175 s.
  if (target < height_) {
    setHeight(std::max(target, height_ - crouchChangeSpeed * dt));
  } else if (target > height_ && roomToStand(feet)) {
    setHeight(std::min(target, height_ + crouchChangeSpeed * dt));
  }

  if (glm::dot(wish, wish) > 1) wish = glm::normalize(wish);
  const bool low = crouched();
  sprinting_ = sprint && !low && wish.y > 0.1f && grounded_;
  const float speed = low ? crouchSpeed : sprinting_ ? sprintSpeed : walkSpeed;
  glm::vec3 forward = transform().forward();
  forward.y = 0;
  forward = glm::dot(forward, forward) > 1e-8f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  const glm::vec3 right(forward.z, 0, -forward.x);
  const glm::vec3 wanted = (right * wish.x + forward * wish.y) * speed;
  const glm::vec3 flat = moveTowards(glm::vec3(velocity_.x, 0, velocity_.z), wanted,
                                     (grounded_ ? groundAcceleration : airAcceleration) * dt);
  velocity_.x = flat.x;
  velocity_.z = flat.z;
  if (jump && grounded_) {
    // From v² = 2gh: gravity 20 and height 1.1 give about 6.63 m/s.
    velocity_.y = std::sqrt(2 * gravity() * std::max(0.0f, jumpHeight));
    grounded_ = false;
    sound::play(audio_.get(), jumpSound, footstepVolume);
  }
  // The mean of the frame's start and end speeds: a jump peaks at jumpHeight at any frame rate.
  const float rising = velocity_.y;
  // Applies on the ground too: the sink it causes keeps the floor in contact, and move zeroes the
  // falling speed, so none builds up while standing.
  velocity_.y -= gravity() * dt;
  move(glm::vec3(velocity_.x, (rising + velocity_.y) * 0.5f, velocity_.z) * dt);
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::PlayerMovement, "PlayerMovement")

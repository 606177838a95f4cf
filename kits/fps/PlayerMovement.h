// The controller kit's body: walks the player's capsule over the level with the physics world
// (collide and slide, standing on floors and walkable slopes, stepping up low edges), with
// gravity, jumping, crouching (a lower capsule, slower) and sprinting, and turns the body with
// the horizontal look. It reads the player's input values every frame; the object's origin is
// at the feet, and its CapsuleCollider is resized to the standing or crouched height.
#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class CapsuleCollider;
}  // namespace engine

namespace kits::fps {

class FPSPlayer;
class PlayerInput;

class PlayerMovement : public engine::Component {
 public:
  // ---- speeds, metres per second (scene data)
  float walkSpeed = 4;
  float sprintSpeed = 7;   // sprint held while moving forward, standing, on the ground
  float crouchSpeed = 2;
  float groundAcceleration = 40;  // m/s² towards the wanted speed on the ground
  float airAcceleration = 8;      // and in the air
  // ---- jumping and falling
  float jumpHeight = 1.1f;    // metres the feet rise
  float gravityScale = 1.5f;  // times the physics world's gravity (a snappier fall than a thrown stone)
  // ---- the capsule
  float standHeight = 1.8f;   // metres, caps included
  float crouchHeight = 1.1f;
  float crouchChangeSpeed = 4;  // metres per second the capsule grows or shrinks
  float slopeLimit = 45;        // degrees: steeper surfaces are walls
  float stepOffset = 0.35f;     // the highest edge walked up without a jump (at most the radius), and the
                                // drop followed down without falling, metres
  float skinWidth = 0.03f;      // contact tolerance: closer than this counts as touching
  // ---- what others aim at: kept this far below the top of the capsule, so it drops with a crouch
  engine::Ref<engine::SceneObject> chest;  // optional (scene data)
  float chestBelowTop = 0.5f;              // metres
  // ---- looking
  float lookSensitivity = 0.2f;  // degrees of turn per unit of lookX
  // ---- sounds (played on the AudioSource of this object)
  std::vector<std::string> footstepSounds;
  float stepDistance = 2.0f;  // metres walked per footstep
  std::string jumpSound;
  std::string landSound;
  float footstepVolume = 0.6f;
  std::string groundSurface = "dirt";  // what the ground is where nothing else says (scene data)

  static void describe(engine::ClassBuilder<PlayerMovement>& c);
  void start() override;
  void onEnable() override;
  void update() override;

  // A move of `delta` (world units) with collisions, as a frame's walk makes it.
  void move(const glm::vec3& delta);
  // Stands at `position` with no speed (respawns, scripted moves).
  void teleport(const glm::vec3& position);

  [[nodiscard]] bool grounded() const { return grounded_; }
  [[nodiscard]] bool crouched() const { return wantCrouch_ || height_ < standHeight - 1e-3f; }
  [[nodiscard]] bool sprinting() const { return sprinting_; }
  [[nodiscard]] float height() const { return height_; }  // the capsule's height now
  [[nodiscard]] glm::vec3 velocity() const { return velocity_; }
  [[nodiscard]] float radius() const;

 private:
  struct Resolve {
    bool ground = false;
    bool wall = false;
  };
  [[nodiscard]] float gravity() const;
  // Contacts of the capsule of `height` standing at `feet`, into contacts_.
  std::size_t contactsAt(const glm::vec3& feet, float height, float skin);
  // Pushes `feet` out of what it overlaps (deepest first), clipping velocity_ against it.
  Resolve depenetrate(glm::vec3& feet);
  enum class Touch { Floor, Edge, Wall };
  // What a contact of the capsule standing at `feet` is, and for floors and low edges how far
  // the capsule must rise to rest on it (negative: that far above it).
  Touch classify(const engine::CapsuleContact& c, const glm::vec3& feet, float& lift) const;
  // How far `feet` must rise to rest on what it sinks into. False when a wall or ceiling is in the way.
  bool restingLift(const glm::vec3& feet, float& lift);
  void snapToGround(glm::vec3& feet);
  void setHeight(float h);
  [[nodiscard]] bool roomToStand(const glm::vec3& feet);
  void footsteps(float travelled);

  engine::Ref<PlayerInput> input_;
  engine::Ref<FPSPlayer> player_;
  engine::Ref<engine::CapsuleCollider> capsule_;
  engine::Ref<engine::AudioSource> audio_;
  std::array<engine::CapsuleContact, 32> contacts_{};
  glm::vec3 velocity_{0};
  std::vector<std::string> steps_;  // the footstep clips for the surface underfoot
  float height_ = 1.8f;
  float stepTravel_ = 0;
  float fallSpeed_ = 0;  // downward speed at the last airborne frame
  bool grounded_ = false;
  bool wantCrouch_ = false;
  bool crouchWasHeld_ = false;
  bool sprinting_ = false;
  [[maybe_unused]] bool jumped_ = false;
};

}  // namespace kits::fps

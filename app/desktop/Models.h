// Things built of parts in code: the knife and the guns at their real sizes, and people as
// jointed figures posed from their animator's state. The world draws them, and the store and the
// HUD take their pictures of the guns from the same parts.
#pragma once

#include "app/desktop/Meshes.h"
#include "app/desktop/Surfaces.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace outpost::desktop {

struct Part {
  glm::mat4 local;  // of the unit shape, in metres from the model's origin
  Shape shape;
  glm::vec3 color;
  Surface surface = Surface::None;
};

// A gun or blade by mesh name ("M4Rifle", "AK47", "DragunovSniper", "Knife", "SteelCannon"...),
// +z the way it points, the origin at the hand on its grip; false when the name is no weapon.
bool gunParts(std::string_view mesh, std::vector<Part>& out);
// Half the length of a weapon's parts along z and its middle (for framing a picture of it).
void gunExtent(const std::vector<Part>& parts, glm::vec3& centre, float& radius);

// Who a figure is: the build, the clothes and what sits on the head.
enum class Build { Soldier, Civilian, Hacker, Warrior, Steel };
[[nodiscard]] Build buildForMesh(std::string_view mesh);

// Joint angles in radians (pitch forward positive unless said), and the body's own motion.
struct Pose {
  float spine = 0, neck = 0;
  float hipL = 0, kneeL = 0, hipR = 0, kneeR = 0;
  float shoulderL = 0, elbowL = 0, shoulderR = 0, elbowR = 0;
  float armInL = 0, armInR = 0;  // arms turned in towards the middle (holding a gun)
  float drop = 0;                // metres the pelvis sinks (crouching)
  float fall = 0;                // 0 standing .. 1 lying on the back
  float twist = 0;               // the upper body turned about the spine
};

// The pose a state shows `stateTime` seconds into it; `stride` is the walking cycle's phase
// (radians), advanced by the distance actually covered, so feet keep their place on the ground.
[[nodiscard]] Pose poseFor(std::string_view state, float stateTime, float stride);
[[nodiscard]] Pose blend(const Pose& a, const Pose& b, float t);
// `p` jolted back by a hit `age` seconds ago: in within a few hundredths, out over a third of a
// second; `p` itself once it has passed.
[[nodiscard]] Pose flinch(Pose p, float age);
// `p` down on its haunches, the rifle still held.
[[nodiscard]] Pose crouched(Pose p);

// The figure's parts, feet at the origin, facing +z. `seed` varies civilians' clothes.
void figureParts(Build build, const Pose& pose, unsigned seed, std::vector<Part>& out);

}  // namespace outpost::desktop

namespace outpost::desktop {
// A side view of a gun's parts on a clear background, size x size RGBA, top row first: the
// store's, the loadout's and the HUD's pictures of the weapons. The gun lies in the middle, its
// longer side across kGunPictureSpan of the picture.
inline constexpr float kGunPictureSpan = 0.9f;
[[nodiscard]] std::vector<std::uint8_t> paintGunPicture(const std::vector<Part>& parts, int size);
// The side view's length (along the barrel) and height, in metres.
[[nodiscard]] glm::vec2 gunSideSize(const std::vector<Part>& parts);
}  // namespace outpost::desktop

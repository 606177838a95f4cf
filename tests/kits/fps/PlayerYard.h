// A flat yard for the controller kit's body: ground at y = 0, the scene object lines `objects`,
// and the player (capsule, input, body, a camera at eye height) standing at `start`.
#pragma once

#include "support/World.h"

#include "kits/fps/PlayerInput.h"
#include "kits/fps/PlayerMovement.h"

#include <cstdio>
#include <string>

namespace testing_support {

inline std::string playerYard(glm::vec3 start, const std::string& objects) {
  char pos[96];
  std::snprintf(pos, sizeof pos, "[%g, %g, %g]", start.x, start.y, start.z);
  return R"(
objects:
  - name: Ground
    components: [{type: BoxCollider, size: [60, 1, 60], center: [0, -0.5, 0], isStatic: true}]
)" + objects + R"(
  - name: Player
    tag: Player
    position: )" + pos + R"(
    components:
      - {type: CapsuleCollider, radius: 0.4, height: 1.8, center: [0, 0.9, 0]}
      - {type: PlayerInput}
      - {type: FPSPlayer}
      - {type: PlayerMovement}
    children:
      - name: Camera
        tag: MainCamera
        position: [0, 1.65, 0]
        components: [{type: Camera}, {type: CameraControl}]
)";
}

struct PlayerYard {
  World w;
  kits::fps::PlayerMovement* body = nullptr;
  kits::fps::PlayerInput* in = nullptr;
  PlayerYard(glm::vec3 start, const std::string& objects) {
    EXPECT_TRUE(w.load(playerYard(start, objects)));
    w.frames(1);
    body = w.get<kits::fps::PlayerMovement>("Player");
    in = w.get<kits::fps::PlayerInput>("Player");
  }
  [[nodiscard]] glm::vec3 feet() const { return body->transform().position(); }
};

}  // namespace testing_support

// Game time, frame time and the shared time scale.
#pragma once

namespace engine {

struct Time {
  double time = 0;               // game time in seconds; stands still while timeScale is 0
  float deltaTime = 0;           // game time this frame advances by (frame time x time scale)
  float timeScale = 1;           // shared by everyone; 0 stops game time and every delay with it
  double unscaledTime = 0;       // real seconds since the run began
  float unscaledDeltaTime = 0;   // the fixed (headless) or measured (window) frame time
  int frameCount = 0;            // frames completed so far
};

}  // namespace engine

// Cameras: what renders the world. Headless runs go through the same steps (before-render
// hooks, the render itself as a record, after-render hooks), so per-camera state such as fog
// behaves the same with and without a window.
#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

class Engine;

// Global render state that cameras read when they render.
struct RenderSettings {
  bool fog = false;
};

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float depth = 0;         // higher renders later (on top)
  float nearClip = 0.3f;
  float farClip = 1000;
  std::string targetTexture;  // render texture it draws into ("" : the screen); GUI passes may draw it
  static void describe(ClassBuilder<Camera>& c);

  // The main camera: the enabled camera on the active object tagged "MainCamera".
  static Camera* main(Engine& engine);

 private:
  void engineEnable() override;
  void engineDisable() override;
};

struct CameraRender {
  std::string camera;  // object name
  bool fog = false;
  float fieldOfView = 60;
  std::string target;  // render texture name, "" for the screen
};

// Renders every enabled camera in depth order; keeps the last frame's record.
class Renderer {
 public:
  explicit Renderer(Engine& engine) : engine_(engine) {}
  void renderFrame();
  void add(Camera& c);
  void remove(Camera& c);
  RenderSettings settings;
  [[nodiscard]] const std::vector<CameraRender>& lastFrame() const { return frame_; }
  [[nodiscard]] size_t cameraCount() const { return cameras_.size(); }  // enabled, on active objects

 private:
  [[maybe_unused]] Engine& engine_;
  std::vector<Ref<Camera>> cameras_;  // enabled cameras on active objects
  std::vector<Ref<Camera>> order_;
  std::vector<CameraRender> frame_;
};

}  // namespace engine

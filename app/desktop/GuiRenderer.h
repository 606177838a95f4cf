// Draws Dear ImGui's draw lists with OpenGL 3.3. The game uses ImGui only as a 2D drawing list
// (the UI painter fills it; input reaches the game through the input bridge), so it needs no
// platform back end and no back-end sources from the system: only ImGui's library and header.
#pragma once

#include <cstdint>

struct ImDrawData;

namespace outpost::desktop {

class GuiRenderer {
 public:
  // Needs the current GL context and an ImGui context whose fonts are all added: it builds and
  // uploads the font atlas.
  GuiRenderer();
  ~GuiRenderer();
  GuiRenderer(const GuiRenderer&) = delete;
  GuiRenderer& operator=(const GuiRenderer&) = delete;

  // Before ImGui::NewFrame: the frame's size in drawable pixels and its time.
  static void newFrame(int width, int height, double dt);
  // Draws over what is in the framebuffer, leaving the GL state it changed as it found it.
  void render(const ImDrawData* data) const;

 private:
  std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, font_ = 0;
  int projection_ = -1;
};

}  // namespace outpost::desktop

/*
 * Draws ImGui's finished draw lists with one shader program, one vertex array and two buffers
 * refilled for each list. The constructor builds these and uploads the font atlas, newFrame gives
 * ImGui the size and time before a frame is laid out, and render turns the resulting draw data
 * into scissored, textured triangles. Because the context is shared with other drawing, render
 * brackets its work with a SavedState, whose constructor reads the GL state and whose destructor
 * writes it back.
 */
#include "app/desktop/GuiRenderer.h"

#include "app/desktop/Gl.h"
#include "app/desktop/GlProgram.h"

#include <imgui.h>

#include <cstddef>
#include <string>

namespace outpost::desktop {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout (location = 0) in vec2 position;
layout (location = 1) in vec2 uv;
layout (location = 2) in vec4 color;
uniform mat4 projection;
out vec2 fragUv;
out vec4 fragColor;
void main() {
  fragUv = uv;
  fragColor = color;
  gl_Position = projection * vec4(position, 0, 1);
})";

constexpr const char* kFragment = R"(#version 330 core
in vec2 fragUv;
in vec4 fragColor;
uniform sampler2D image;
layout (location = 0) out vec4 outColor;
void main() { outColor = fragColor * texture(image, fragUv); })";

// What render() changes, put back afterwards: the world renderer sets its own state once.
struct SavedState {
  GLint program = 0, vao = 0, texture = 0, activeTexture = 0, arrayBuffer = 0;
  GLint viewport[4] = {}, scissor[4] = {};
  GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, blendEqRgb = 0, blendEqAlpha = 0;
  GLboolean blend = 0, cull = 0, depth = 0, scissorTest = 0;

  // Leaves texture unit 0 active, which is the unit render() binds its textures on and the shader
  // samples from.
  SavedState() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // The 2D binding belongs to the active unit, so unit 0 is selected before its texture is read,
    // and after the caller's own unit has been noted.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
    blend = glIsEnabled(GL_BLEND);
    cull = glIsEnabled(GL_CULL_FACE);
    depth = glIsEnabled(GL_DEPTH_TEST);
    scissorTest = glIsEnabled(GL_SCISSOR_TEST);
  }
  ~SavedState() {
    glUseProgram(static_cast<GLuint>(program));
    // Goes back on unit 0, still active at this point; switching to the caller's unit first would
    // put the texture on the wrong one.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    // Brings the caller's element buffer back as well, since that binding is part of the vertex
    // array. The array buffer is not, hence its own restore.
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glBlendEquationSeparate(static_cast<GLenum>(blendEqRgb), static_cast<GLenum>(blendEqAlpha));
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
    set(GL_BLEND, blend);
    set(GL_CULL_FACE, cull);
    set(GL_DEPTH_TEST, depth);
    set(GL_SCISSOR_TEST, scissorTest);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
  }
  // A copy would restore the state a second time, at some later moment.
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;
};

}  // namespace

GuiRenderer::GuiRenderer() {
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "outpost-gl3";
#ifndef __EMSCRIPTEN__  // WebGL 2 draws without a base vertex: ImGui then keeps each list's indices in range
  // Tells ImGui it may start a command's indices again from 0 at a vertex offset, which render()
  // then has to pass to the draw call.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // 16-bit indices over any number of vertices
#endif

  program_ = linkProgram(kVertex, kFragment);
  projection_ = glGetUniformLocation(program_, "projection");
  glUseProgram(program_);
  // The sampler is set once, as uniforms stay with the program.
  glUniform1i(glGetUniformLocation(program_, "image"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Bound while vao_ is, so the vertex array remembers it and render() need not bind it again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // Four bytes, normalised: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);

  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Builds the atlas if that has not happened yet; the pixels remain ImGui's, so they are not
  // freed here.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Pixel store settings are global to the context, so they are set in case other uploads changed
  // them: rows are tightly packed, w * 4 bytes each.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  // ImGui hands this id back as TextureId in the commands that draw text, and render() casts it to
  // a GL name again.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_)));
}

// Needs both the GL context and the ImGui context alive, so it must run before either is
// destroyed.
GuiRenderer::~GuiRenderer() {
  ImGui::GetIO().Fonts->SetTexID(nullptr);
  glDeleteTextures(1, &font_);
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void GuiRenderer::newFrame(int width, int height, double dt) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui expects time to move forward, so a zero or negative step counts as a sixtieth of a
  // second.
  io.DeltaTime = dt > 0 ? static_cast<float>(dt) : 1.0f / 60.0f;
}

void GuiRenderer::render(const ImDrawData* data) const {
  const int fbWidth = static_cast<int>(data->DisplaySize.x * data->FramebufferScale.x);
  const int fbHeight = static_cast<int>(data->DisplaySize.y * data->FramebufferScale.y);
  // Nothing to draw, as with a minimised window; it returns before any state is read or changed.
  if (fbWidth <= 0 || fbHeight <= 0 || data->CmdListsCount == 0) return;
  const SavedState saved;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha gets its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
  // 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);

  // Screen pixels, y down, onto clip space.
  const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
  const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
  // Column by column, as GL reads it. For 1280 by 720 at the origin, x is scaled by 2/1280 and
  // moved by -1, y scaled by -2/720 and moved by 1, so that (0, 0) lands at (-1, 1), the top left,
  // and (1280, 720) at (1, -1).
  const float ortho[16] = {2 / (r - l),       0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0,
                           (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  glUseProgram(program_);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, ortho);
  glBindVertexArray(vao_);
  // The vertex array does not carry this binding, and glBufferData below fills whichever buffer is
  // bound.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);

  const ImVec2 offset = data->DisplayPos, scale = data->FramebufferScale;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    // Replaces the whole store for each list; draws already issued from the previous list keep
    // their data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        cmd.UserCallback(list, &cmd);
        continue;
      }
      // Clip rectangles are corners (x, y, z, w as left, top, right, bottom) in ImGui's
      // coordinates; this takes them to framebuffer pixels.
      const float x0 = (cmd.ClipRect.x - offset.x) * scale.x, y0 = (cmd.ClipRect.y - offset.y) * scale.y;
      const float x1 = (cmd.ClipRect.z - offset.x) * scale.x, y1 = (cmd.ClipRect.w - offset.y) * scale.y;
      // An empty rectangle shows nothing, and a negative width or height would be a GL error.
      if (x1 <= x0 || y1 <= y0) continue;
      // GL measures the scissor from the bottom left. In a framebuffer 720 high, a clip from y 100
      // to 300 starts at 720 - 300 = 420 and is 200 high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbHeight) - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.TextureId)));
#ifdef __EMSCRIPTEN__
      // The offset is in bytes into the bound element buffer: with 16-bit indices, IdxOffset 300
      // becomes 600.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
#else
      // VtxOffset is added to each index as it is fetched, so index 5 with an offset of 70000
      // reads vertex 70005, beyond what 16 bits can name.
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))),
                               static_cast<GLint>(cmd.VtxOffset));
#endif
    }
  }
}

}  // namespace outpost::desktop

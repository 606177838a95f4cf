/*
 * Turns two GLSL sources into a linked program. Each is adapted to the GL in use, compiled and
 * attached; compile and link faults are logged, and the program's name is returned either way.
 */
#include "app/desktop/GlProgram.h"

#include "engine/core/Log.h"

namespace outpost::desktop {
namespace {

GLuint compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  const std::string glsl = glslFor(src);
  // Points into glsl, which must live until glShaderSource has copied the text.
  src = glsl.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[1024];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    engine::log::error(std::string("desktop: shader: ") + buf);
  }
  return s;
}

}  // namespace

GLuint linkProgram(const std::string& vertex, const std::string& fragment) {
  const GLuint p = glCreateProgram();
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex.c_str()), fs = compile(GL_FRAGMENT_SHADER, fragment.c_str());
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[1024];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    engine::log::error(std::string("desktop: shader program: ") + buf);
  }
  // Still attached, the shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  return p;
}

}  // namespace outpost::desktop

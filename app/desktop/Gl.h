// OpenGL 3.3 core through SDL's header: the prototypes are linked from libGL directly, so the
// window needs no loader library. The browser build draws with WebGL 2 (OpenGL ES 3.0), whose
// calls are the same subset.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
#endif

#include <string>

namespace outpost::desktop {
// The shaders are written for OpenGL 3.3 core; WebGL 2 takes them in OpenGL ES 3.0's dialect.
inline std::string glslFor(const char* source) {
  std::string s(source);
#ifdef __EMSCRIPTEN__
  if (s.rfind("#version 330 core", 0) == 0) s.replace(0, 17, "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\nprecision highp sampler2DArray;");
#endif
  return s;
}
}  // namespace outpost::desktop

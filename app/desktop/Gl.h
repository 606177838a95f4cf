// OpenGL 3.3 core through SDL's header: the prototypes are linked from libGL directly, so the
// window needs no loader library.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>

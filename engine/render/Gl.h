#pragma once
// OpenGL 3.3 core as the window uses it. Debian's libGL exports every core entry point, so the
// prototypes are linked directly and no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

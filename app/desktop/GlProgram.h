// Shader programs for the window's renderers: compiled for the GL at hand (desktop or the
// browser's), with what the driver says about a fault in the log.
#pragma once

#include "app/desktop/Gl.h"

#include <string>

namespace outpost::desktop {

// A linked program of the two sources; a fault is logged and the program draws nothing.
[[nodiscard]] GLuint linkProgram(const std::string& vertex, const std::string& fragment);

}  // namespace outpost::desktop

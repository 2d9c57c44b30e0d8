#pragma once

// The OpenGL the renderers draw with: OpenGL 3.3 core on the desktop (through libepoxy), WebGL 2
// (OpenGL ES 3.0) in the browser. The renderers use only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {

/// What every shader starts with: its language version and, in ES, the precisions that language
/// does not default (a depth comparison sampler has none).
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

}  // namespace platform::gl

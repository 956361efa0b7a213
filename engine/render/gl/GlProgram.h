#pragma once
// Compiling and linking a GLSL ES program on the current context.
#include <GLES3/gl3.h>

namespace engine::render {

// The linked program of the two shader sources, or 0 when a shader does not compile or the program does
// not link; the error names `who` ("renderer", "[imgui]") and carries the driver's message.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* who);

}  // namespace engine::render

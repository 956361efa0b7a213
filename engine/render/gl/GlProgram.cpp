/*
 * Builds a GL program from two shader sources, logging whichever step fails under the caller's
 * name. No shader or program object is left behind on failure.
 */
#include "engine/render/gl/GlProgram.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

GLuint Compile(GLenum type, const char* source, const char* who) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string(who) + ": shader does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* who) {
  // Both shaders are compiled before either is checked, so one run logs the errors of both.
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, who);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, who);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error(std::string(who) + ": shader program does not link");
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::render

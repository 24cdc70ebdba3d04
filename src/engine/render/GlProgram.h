#pragma once
// A linked GL program built from one GLSL source per stage with a version prelude, so the same
// text compiles as GL 3.3 core ("#version 330 core") and as GLES 3 ("#version 300 es"). A program
// may be built at once (build) or defined and built on its first use (Define, Ready): a compiled
// program holds the driver's memory while it lives, so a screen pays only for those it draws with.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/math.h"

namespace gorge::render {

class ProgramBinaryCache;

std::string shaderPrelude(bool gles);

class GlProgram {
public:
    // False with the driver's log in `error` when a stage does not compile or link. With
    // `binaries`, a program kept by an earlier run is loaded instead, and a new one is kept.
    bool build(const std::string& name, const std::string& vertex, const std::string& fragment, bool gles,
               std::string& error, ProgramBinaryCache* binaries = nullptr);
    // Keeps the sources for Ready().
    void Define(std::string name, std::string vertex, std::string fragment, bool gles,
                ProgramBinaryCache* binaries = nullptr);
    // Builds the defined program on the first call. False, the error logged once, when it does not
    // compile; then it stays unusable.
    bool Ready();
    ~GlProgram();
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    void set(const char* name, const Matrix4x4& m) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, m.m); }
    void set(const char* name, Vector3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, Color c) { glUniform4f(uniform(name), c.r, c.g, c.b, c.a); }
    void set(const char* name, Vector2 v) { glUniform2f(uniform(name), v.x, v.y); }
    void set(const char* name, float f) { glUniform1f(uniform(name), f); }
    void set(const char* name, int i) { glUniform1i(uniform(name), i); }
    void set(const char* name, int x, int y) { glUniform2i(uniform(name), x, y); }

private:
    struct Sources {
        std::string name, vertex, fragment;
        bool gles = false;
        ProgramBinaryCache* binaries = nullptr;
    };
    GLuint id_ = 0;
    std::unique_ptr<Sources> pending_;  // defined, not built yet
    bool failed_ = false;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace gorge::render

#include "engine/render/GlProgram.h"

#include <vector>

namespace gorge::render {

std::string shaderPrelude(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

namespace {
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

bool GlProgram::build(const std::string& name, const std::string& vertex, const std::string& fragment, bool gles,
                      std::string& error) {
    std::string prelude = shaderPrelude(gles);
    GLuint vs = compile(GL_VERTEX_SHADER, prelude + vertex, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, prelude + fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = name + ": " + error;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = name + ": link: " + log;
        return false;
    }
    return true;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    uniforms_[name] = loc;
    return loc;
}

}  // namespace gorge::render

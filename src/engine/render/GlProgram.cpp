/*
 * Builds shader programs, on first use if wanted. Define only stores the sources; the first Ready
 * compiles and links them through build, or takes a kept binary from the cache, and logs a
 * failure. Uniform locations are looked up once per name and kept. The cache pointer given to
 * Define is used at that first Ready, so the cache must live until then.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/render/ProgramBinaryCache.h"
#include "platform/log.h"

namespace gorge::render {

std::string shaderPrelude(bool gles) {
    // GLSL wants #version ahead of all else, so sources passed in must not carry their own. ES has
    // no default precision for fragment floats or for sampler2DShadow.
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
                      std::string& error, ProgramBinaryCache* binaries) {
    const std::string prelude = shaderPrelude(gles), vertexSource = prelude + vertex, fragmentSource = prelude + fragment;
    id_ = glCreateProgram();
    if (binaries && binaries->Load(id_, vertexSource, fragmentSource)) return true;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        glDeleteProgram(id_);  // made for a kept binary; nothing to link it from
        id_ = 0;
        error = name + ": " + error;
        return false;
    }
    // Must precede the link: GL applies the retrievable hint when it links.
    if (binaries) binaries->MarkRetrievable(id_);
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only flagged here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = name + ": link: " + log;
        // The id stays set after a failed link, which is why Ready also checks failed_; the
        // destructor deletes it.
        return false;
    }
    if (binaries) binaries->Store(id_, vertexSource, fragmentSource);
    return true;
}

void GlProgram::Define(std::string name, std::string vertex, std::string fragment, bool gles,
                       ProgramBinaryCache* binaries) {
    pending_ = std::make_unique<Sources>(Sources{std::move(name), std::move(vertex), std::move(fragment), gles, binaries});
}

bool GlProgram::Ready() {
    if (pending_) {
        // Taking the sources out makes this a single attempt: a program that failed is not
        // compiled again on later calls.
        std::unique_ptr<Sources> s = std::move(pending_);
        std::string error;
        failed_ = !build(s->name, s->vertex, s->fragment, s->gles, error, s->binaries);
        if (failed_) Log::Error("Render", "cannot draw with a shader: " + error);
    }
    return id_ != 0 && !failed_;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A missing uniform's -1 is kept too; glUniform calls ignore that location.
    uniforms_[name] = loc;
    return loc;
}

}  // namespace gorge::render

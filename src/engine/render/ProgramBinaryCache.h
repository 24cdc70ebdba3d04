#pragma once
// Linked GL programs kept between runs in the driver's own form (glGetProgramBinary), so that a
// later launch loads them instead of compiling GLSL: the first compile of a process makes the
// driver build and keep its GLSL built-ins (llvmpipe: about 6 MiB for good), and each compile
// costs milliseconds. A file is used only by the driver that wrote it; one that is damaged or that
// the driver refuses is removed, and the program is compiled again.

#include <epoxy/gl.h>

#include <string>

namespace gorge::render {

class ProgramBinaryCache {
public:
    // Files go into `folder`; `driver` names the GL implementation and its version. Off when the
    // context hands out no program binaries.
    ProgramBinaryCache(std::string folder, std::string driver);
    bool enabled() const { return enabled_; }
    // Loads the program linked from these sources into `program` (made, not yet linked); false
    // when none is kept or the driver refuses it.
    bool Load(GLuint program, const std::string& vertex, const std::string& fragment);
    // Keeps `program`, just linked from these sources; asks the driver to keep it retrievable
    // beforehand (MarkRetrievable).
    void Store(GLuint program, const std::string& vertex, const std::string& fragment);
    void MarkRetrievable(GLuint program) const;

private:
    std::string pathFor(const std::string& vertex, const std::string& fragment) const;
    std::string folder_, driver_;
    bool enabled_ = false;
};

}  // namespace gorge::render

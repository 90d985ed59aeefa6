#pragma once

#include <map>
#include <string>

namespace engine {

class GLProgram;

/// Programs by name: the engine's standard programs (GLProgram::SHADER_...), made on first
/// request, and any a caller adds. Main thread only.
class GLProgramCache {
public:
    /// The game's cache, created on first use and never destroyed.
    static GLProgramCache& getInstance();

    /// The program of that name; a standard program is built on first request. Null (logged)
    /// for an unknown name.
    GLProgram* getGLProgram(const std::string& name);
    /// Keeps the program under the name (retained), replacing any other.
    void addGLProgram(GLProgram* program, const std::string& name);
    /// Drops every program (tests).
    void clear();

private:
    std::map<std::string, GLProgram*> programs_;
};

} // namespace engine

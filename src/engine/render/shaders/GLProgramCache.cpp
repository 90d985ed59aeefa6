/*
 * Keeps shader programs by name and builds the standard ones on first request. getGLProgram
 * searches the map, then a table of embedded GLSL sources, and stores a newly built program
 * through addGLProgram. The map owns one reference per entry, given up on replacement or in clear,
 * so callers receive borrowed pointers.
 */
#include "engine/render/shaders/GLProgramCache.h"

#include "engine/base/log/Log.h"
#include "engine/render/shaders/GLProgram.h"

namespace engine {
namespace {

struct StandardProgram {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// The literal starts on the same line as #version because GLSL ES 3.00 requires that directive at
// the very start of the source; a leading line break would make compilation fail.
constexpr const char* TEXTURE_COLOR_VERTEX = R"(#version 300 es
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
out vec4 v_color;
out vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* TEXTURE_COLOR_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_texCoord;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_texCoord) * v_color;
}
)";

// Takes only alpha from the texture and the colour from the vertex: a texel alpha of 0.5 with a
// vertex alpha of 0.8 gives 0.4.
constexpr const char* TEXTURE_A8_COLOR_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_texCoord;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = vec4(v_color.rgb, v_color.a * texture(u_texture, v_texCoord).a);
}
)";

// Location 1 is left out rather than reused, so texture coordinates stay at 2 as in the coloured
// variant.
constexpr const char* TEXTURE_VERTEX = R"(#version 300 es
layout(location = 0) in vec4 a_position;
layout(location = 2) in vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
out vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* TEXTURE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 v_texCoord;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_texCoord);
}
)";

constexpr const char* COLOR_VERTEX = R"(#version 300 es
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_MVPMatrix;
out vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

constexpr const char* COLOR_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

// The names are the lookup keys of getGLProgram. The first two entries share a vertex shader and
// differ only in how they use the texel.
const StandardProgram standardPrograms[] = {
    {GLProgram::SHADER_POSITION_TEXTURE_COLOR, TEXTURE_COLOR_VERTEX, TEXTURE_COLOR_FRAGMENT},
    {GLProgram::SHADER_POSITION_TEXTURE_A8_COLOR, TEXTURE_COLOR_VERTEX, TEXTURE_A8_COLOR_FRAGMENT},
    {GLProgram::SHADER_POSITION_TEXTURE, TEXTURE_VERTEX, TEXTURE_FRAGMENT},
    {GLProgram::SHADER_POSITION_COLOR, COLOR_VERTEX, COLOR_FRAGMENT},
};

} // namespace

GLProgramCache& GLProgramCache::getInstance() {
    // Allocated once and not deleted, so no static destructor runs for the cache at exit.
    static GLProgramCache* cache = new GLProgramCache();
    return *cache;
}

// The map comes first, so a program added under a standard name takes precedence over the built-in
// one. A standard program that fails to build is not stored, and the next request tries again.
GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
    if (auto it = programs_.find(name); it != programs_.end()) {
        return it->second;
    }
    for (const StandardProgram& standard : standardPrograms) {
        if (name == standard.name) {
            GLProgram* program =
                GLProgram::createWithByteArrays(standard.vertex, standard.fragment, name);
            if (program == nullptr) {
                return nullptr;
            }
            addGLProgram(program, name);
            return program;
        }
    }
    log("ERROR GLProgramCache: no program named \"%s\"", name.c_str());
    return nullptr;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (program == nullptr) {
        return;
    }
    // Retained before the old entry is released: if the same program is added again under its
    // name, releasing first could destroy it.
    program->retain();
    if (auto it = programs_.find(name); it != programs_.end()) {
        it->second->release();
        it->second = program;
        return;
    }
    programs_[name] = program;
}

// Standard programs are built anew when next requested. A pointer obtained earlier stays valid
// only if someone else holds a reference.
void GLProgramCache::clear() {
    for (auto& [name, program] : programs_) {
        program->release();
    }
    programs_.clear();
}

} // namespace engine

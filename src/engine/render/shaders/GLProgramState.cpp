/*
 * Keeps uniform values by name next to a retained program and sends them to the device at draw
 * time. The setters only record into uniforms_; nothing reaches the device until apply() or
 * applyUniforms() runs. Each entry caches its location with the program generation it was looked
 * up for, so a rebuilt program gets fresh lookups while the values stay.
 */
#include "engine/render/shaders/GLProgramState.h"

#include <map>

#include "engine/base/log/Log.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shaders/GLProgramCache.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (program == nullptr) {
        log("ERROR GLProgramState: no program");
        return nullptr;
    }
    auto* state = new GLProgramState();
    state->program_ = RefPtr<GLProgram>(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (program == nullptr) {
        return nullptr;
    }
    // Shared states live as long as the process, like the standard programs they are for.
    static std::map<GLProgram*, RefPtr<GLProgramState>> shared;
    // The key is a raw pointer, but the stored state retains its program, so the address cannot
    // pass to another program while the entry exists.
    auto it = shared.find(program);
    if (it == shared.end()) {
        it = shared.emplace(program, RefPtr<GLProgramState>(create(program))).first;
    }
    return it->second.get();
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return getOrCreateWithGLProgram(GLProgramCache::getInstance().getGLProgram(name));
}

// Finds the entry by linear search or appends a new one. The reference points into uniforms_ and
// may dangle once another name is added.
GLProgramState::Uniform& GLProgramState::uniformNamed(const std::string& name) {
    for (Uniform& uniform : uniforms_) {
        if (uniform.name == name) {
            return uniform;
        }
    }
    uniforms_.emplace_back();
    uniforms_.back().name = name;
    return uniforms_.back();
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    Uniform& u = uniformNamed(name);
    u.kind = Uniform::Kind::INT;
    u.intValue = value;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    // setUniformVec4() sets components to 4, so the count has to be narrowed after it, not before.
    setUniformVec4(name, value, 0, 0, 0);
    uniformNamed(name).components = 1;
}

void GLProgramState::setUniformVec2(const std::string& name, float x, float y) {
    setUniformVec4(name, x, y, 0, 0);
    uniformNamed(name).components = 2;
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    setUniformVec4(name, x, y, z, 0);
    uniformNamed(name).components = 3;
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    Uniform& u = uniformNamed(name);
    u.kind = Uniform::Kind::FLOATS;
    u.components = 4;
    u.values[0] = x;
    u.values[1] = y;
    u.values[2] = z;
    u.values[3] = w;
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    Uniform& u = uniformNamed(name);
    u.kind = Uniform::Kind::MAT4;
    std::copy(value.m, value.m + 16, u.values);
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    Uniform& u = uniformNamed(name);
    // A unit is taken only when the entry becomes a texture, so replacing the texture keeps its
    // unit. The first two samplers set on a state get units 1 and 2.
    if (u.kind != Uniform::Kind::TEXTURE) {
        u.kind = Uniform::Kind::TEXTURE;
        u.intValue = nextTextureUnit_++;
    }
    u.texture = RefPtr<Texture2D>(texture);
}

void GLProgramState::apply(const Mat4& model) const {
    if (!program_) {
        return;
    }
    // The program has to be current first, because the uniform calls that follow act on the
    // program in use.
    program_->use();
    program_->setUniformsForBuiltins(model);
    applyUniforms();
}

void GLProgramState::applyUniforms() const {
    if (!program_) {
        return;
    }
    RenderDevice& device = *Renderer::getInstance()->getDevice();
    for (const Uniform& u : uniforms_) {
        // Locations belong to one build of the program. The fields are mutable so that this const
        // method can refresh them.
        if (u.generation != program_->getGeneration()) {
            u.location = program_->getUniformLocation(u.name);
            u.generation = program_->getGeneration();
        }
        // A name without a location in this program is skipped, but its value stays stored.
        if (u.location < 0) {
            continue;
        }
        switch (u.kind) {
        case Uniform::Kind::INT:
            device.setUniformInt(u.location, u.intValue);
            break;
        case Uniform::Kind::FLOATS:
            device.setUniformFloats(u.location, u.components, u.values, 1);
            break;
        case Uniform::Kind::MAT4:
            device.setUniformMat4(u.location, u.values);
            break;
        case Uniform::Kind::TEXTURE:
            // With no texture set, name 0 is bound to the unit and the sampler still points at it.
            device.bindTexture(u.intValue, u.texture ? u.texture->getName() : 0);
            device.setUniformInt(u.location, u.intValue);
            break;
        }
    }
}

} // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/base/math/Mat4.h"
#include "engine/base/objects/Ref.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/render/shaders/GLProgram.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

/// A program with values for its own uniforms: what a node draws with. apply() makes the
/// program current, sets the engine uniforms (GLProgram) and then the stored values.
///
/// Values are kept by uniform name, so they survive the program being rebuilt after a context
/// loss. Sprites that share a program state (and texture and blend) are drawn in one batch.
class GLProgramState : public Ref {
public:
    /// A new state for the program; null for a null program.
    static GLProgramState* create(GLProgram* program);
    /// One shared state per program without values of its own (the default of sprites).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    /// getOrCreateWithGLProgram of a standard program (GLProgramCache).
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);

    GLProgram* getGLProgram() const { return program_.get(); }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformMat4(const std::string& name, const Mat4& value);
    /// Binds the texture to a unit of its own (1 and up; unit 0 is the node's texture) and
    /// sets the sampler to it.
    void setUniformTexture(const std::string& name, Texture2D* texture);

    /// use + engine uniforms for `model` + stored values.
    void apply(const Mat4& model) const;
    /// Only the stored values (the program must be in use).
    void applyUniforms() const;

protected:
    GLProgramState() = default;
    ~GLProgramState() override = default;

private:
    struct Uniform {
        enum class Kind { INT, FLOATS, MAT4, TEXTURE };
        std::string name;
        Kind kind = Kind::FLOATS;
        int components = 0;
        float values[16] = {};
        int intValue = 0;
        RefPtr<Texture2D> texture;
        mutable int location = -1;
        mutable unsigned generation = ~0u;
    };

    Uniform& uniformNamed(const std::string& name);

    RefPtr<GLProgram> program_;
    std::vector<Uniform> uniforms_;
    int nextTextureUnit_ = 1;
};

} // namespace engine

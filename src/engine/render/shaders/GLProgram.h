#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/math/Mat4.h"
#include "engine/base/objects/Ref.h"
#include "engine/render/device/DeviceResource.h"
#include "engine/render/device/RenderDevice.h"

namespace engine {

/// A linked shader program. Attributes are bound to the standard locations (a_position 0,
/// a_color 1, a_texCoord 2, a_normal 3, a_blendWeight 4, a_blendIndex 5; `layout(location)`
/// in the source works as well). The engine supplies the uniforms it knows by name:
///
///   u_MVPMatrix  projection * view * model      u_MVMatrix  view * model
///   u_PMatrix    projection                     u_texture   sampler on unit 0
///
/// where view and projection are the camera being drawn (Renderer) and model the transform
/// given to use/apply (the identity for batched geometry, whose vertices are in world space).
///
/// Sources are GLSL ES 3.00 ("#version 300 es"). After a context loss the program is compiled
/// again from the same sources.
class GLProgram : public Ref, public DeviceResource {
public:
    // Names of the standard programs (GLProgramCache).
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_POSITION_TEXTURE = "ShaderPositionTexture";
    static constexpr const char* SHADER_POSITION_COLOR = "ShaderPositionColor";
    /// Texture alpha times the vertex colour (glyph atlases).
    static constexpr const char* SHADER_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";

    static constexpr const char* UNIFORM_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_MV_MATRIX = "u_MVMatrix";
    static constexpr const char* UNIFORM_P_MATRIX = "u_PMatrix";
    static constexpr const char* UNIFORM_TEXTURE = "u_texture";

    /// Reads both files through FileUtils; null (logged with the file names and the compiler's
    /// message) when a file is missing or the program does not build.
    static GLProgram* createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile);
    /// `name` appears in log lines.
    static GLProgram* createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource,
                                           const std::string& name = "program");

    bool initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource,
                            const std::string& name);

    RenderDevice::Handle getProgram() const { return program_; }
    const std::string& getName() const { return name_; }
    /// -1 when the program has no such uniform. Cached; valid until the next context loss.
    int getUniformLocation(const std::string& uniform) const;

    /// Makes the program current.
    void use() const;
    /// Sets the engine uniforms for a model transform (see above). The program must be in use.
    void setUniformsForBuiltins(const Mat4& model) const;

    /// Bumped each time the program is rebuilt, so users of cached locations notice.
    unsigned getGeneration() const { return generation_; }

    void recreateDeviceObjects() override;

protected:
    GLProgram();
    ~GLProgram() override;

private:
    bool build();

    std::string vertexSource_;
    std::string fragmentSource_;
    std::string name_;
    RenderDevice::Handle program_ = 0;
    unsigned generation_ = 0;
    int mvpLocation_ = -1;
    int mvLocation_ = -1;
    int pLocation_ = -1;
    int textureLocation_ = -1;
    mutable std::unordered_map<std::string, int> locations_;
};

} // namespace engine

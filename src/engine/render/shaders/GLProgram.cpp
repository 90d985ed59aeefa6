/*
 * Builds a shader program from sources it keeps, looks up its uniforms and feeds it the engine's
 * matrices. Both create functions end in build, which runs again with the stored sources after a
 * context loss. The device is reached through the Renderer singleton, so that must exist while
 * programs are built, used or deleted.
 */
#include "engine/render/shaders/GLProgram.h"

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {
namespace {

RenderDevice& device() {
    return *Renderer::getInstance()->getDevice();
}

} // namespace

GLProgram::GLProgram() = default;

GLProgram::~GLProgram() {
    if (program_ != 0) {
        device().deleteProgram(program_);
    }
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string vertex = files.getStringFromFile(vertexFile);
    const std::string fragment = files.getStringFromFile(fragmentFile);
    // When both sources are empty, the log names only the vertex file.
    if (vertex.empty() || fragment.empty()) {
        log("ERROR GLProgram: shader source \"%s\" missing or empty",
            vertex.empty() ? vertexFile.c_str() : fragmentFile.c_str());
        return nullptr;
    }
    return createWithByteArrays(vertex, fragment, vertexFile + " + " + fragmentFile);
}

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource,
                                           const std::string& name) {
    auto* program = new GLProgram();
    if (!program->initWithByteArrays(vertexSource, fragmentSource, name)) {
        program->release();
        return nullptr;
    }
    // The caller gets an autoreleased object and must retain it to keep it.
    program->autorelease();
    return program;
}

bool GLProgram::initWithByteArrays(const std::string& vertexSource,
                                   const std::string& fragmentSource, const std::string& name) {
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    name_ = name;
    return build();
}

// Members change only after the device has returned a program. The generation then moves on and
// cached locations are dropped, since locations belong to one linked program and may differ in the
// next.
bool GLProgram::build() {
    std::string error;
    const RenderDevice::Handle program =
        device().createProgram(vertexSource_, fragmentSource_, &error);
    if (program == 0) {
        log("ERROR GLProgram: \"%s\" does not build: %s", name_.c_str(), error.c_str());
        return false;
    }
    program_ = program;
    ++generation_;
    locations_.clear();
    mvpLocation_ = device().getUniformLocation(program_, UNIFORM_MVP_MATRIX);
    mvLocation_ = device().getUniformLocation(program_, UNIFORM_MV_MATRIX);
    pLocation_ = device().getUniformLocation(program_, UNIFORM_P_MATRIX);
    textureLocation_ = device().getUniformLocation(program_, UNIFORM_TEXTURE);
    return true;
}

int GLProgram::getUniformLocation(const std::string& uniform) const {
    if (program_ == 0) {
        return -1;
    }
    auto it = locations_.find(uniform);
    if (it == locations_.end()) {
        // A result of -1 is cached too, so a uniform the program lacks is looked up on the device
        // only once per build.
        it = locations_.emplace(uniform, device().getUniformLocation(program_, uniform)).first;
    }
    return it->second;
}

void GLProgram::use() const {
    device().useProgram(program_);
}

// Locations of -1 are skipped, so a shader declares only the uniforms it needs. The full product,
// projection * view * model, is computed only if the shader uses it.
void GLProgram::setUniformsForBuiltins(const Mat4& model) const {
    Renderer* renderer = Renderer::getInstance();
    const Mat4& projection = renderer->getProjectionMatrix();
    const Mat4 modelView = renderer->getViewMatrix() * model;
    RenderDevice& d = device();
    if (mvpLocation_ >= 0) {
        const Mat4 mvp = projection * modelView;
        d.setUniformMat4(mvpLocation_, mvp.m);
    }
    if (mvLocation_ >= 0) {
        d.setUniformMat4(mvLocation_, modelView.m);
    }
    if (pLocation_ >= 0) {
        d.setUniformMat4(pLocation_, projection.m);
    }
    if (textureLocation_ >= 0) {
        // A sampler uniform takes the index of a texture unit, not a texture handle.
        d.setUniformInt(textureLocation_, 0);
    }
}

void GLProgram::recreateDeviceObjects() {
    // The old handle went with the lost context, so it is forgotten rather than deleted. If the
    // build fails, the zero keeps the destructor from deleting a stale handle.
    program_ = 0;
    if (!build()) {
        log("ERROR GLProgram: \"%s\" could not be built again after the context loss",
            name_.c_str());
    }
}

} // namespace engine

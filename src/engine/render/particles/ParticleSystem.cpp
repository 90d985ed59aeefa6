/*
 * Puts a simulated particle effect into the scene as a node. All three init routes end in
 * initWithConfig(), which fills the simulation, picks a texture and schedules the update. After
 * that update() advances the simulation with the emitter's current origin, and draw() turns the
 * live particles into quads in the node's space and queues one command for them. The command is
 * given pointers into quads_ and indices_. emitterOrigin() and buildQuads() form a pair: one
 * stores the birth origin in a space chosen by the position type, the other converts it back from
 * that same space.
 */
#include "engine/render/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <zlib.h>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/particles/ParticleFile.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/",
// and "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Embedded pictures become textures once per picture, kept for the life of the process (never
// destroyed, like the texture cache, so no texture is released after the rendering context is
// gone), so every system made from one file shares its texture (and batches).
Texture2D* embeddedTexture(const ParticleConfig& config) {
    static auto& cache = *new std::map<std::pair<std::string, uLong>, RefPtr<Texture2D>>();
    const uLong checksum = crc32(0L, config.textureImageData.data(),
                                 static_cast<uInt>(config.textureImageData.size()));
    // The name alone would not do, as it may be empty or shared by different pictures; the
    // checksum of the bytes tells them apart.
    const auto key = std::make_pair(config.textureFileName, checksum);
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second.get();
    }
    Image image;
    const std::string name =
        config.textureFileName.empty() ? "embedded particle picture" : config.textureFileName;
    if (!image.initWithImageData(config.textureImageData.data(), config.textureImageData.size(),
                                 name, Renderer::getInstance()->getMaxTextureSize())) {
        // Failures are not cached, so the next system with this picture tries to decode it again.
        return nullptr;
    }
    auto* texture = new Texture2D();
    // Takes its own reference before release() gives up the one from new; the other way round the
    // texture would be left without an owner. It also frees the texture when the init below fails.
    RefPtr<Texture2D> held(texture);
    texture->release();
    if (!texture->initWithImage(image)) {
        return nullptr;
    }
    // This reference keeps the returned raw pointer valid once `held` goes out of scope.
    cache[key] = held;
    return texture;
}

// With directory "fx/" and name "spark.png" it tries "fx/spark.png", then "spark.png". A file that
// exists but does not load falls through to the next choice, and at last to the embedded picture.
// Null means there is no picture at all.
Texture2D* textureFor(const ParticleConfig& config, const std::string& directory) {
    FileUtils& files = FileUtils::getInstance();
    if (!config.textureFileName.empty()) {
        for (const std::string& candidate :
             {directory + config.textureFileName, config.textureFileName}) {
            if (files.isFileExist(candidate)) {
                if (Texture2D* texture = TextureCache::getInstance().addImage(candidate)) {
                    return texture;
                }
            }
        }
    }
    if (!config.textureImageData.empty()) {
        return embeddedTexture(config);
    }
    return nullptr;
}

// Adding 0.5 rounds to nearest, so 0.5 becomes 128. The clamp is needed because the simulation
// does not limit running colours, and converting an out-of-range float to an integer is undefined.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createObjectWith(new ParticleSystem(),
                            [&](ParticleSystem& system) { return system.initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithDictionary(const PlistValue::Dictionary& dictionary,
                                                     const std::string& directory) {
    return createObjectWith(new ParticleSystem(), [&](ParticleSystem& system) {
        return system.initWithDictionary(dictionary, directory);
    });
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                 const std::string& directory) {
    return createObjectWith(new ParticleSystem(), [&](ParticleSystem& system) {
        return system.initWithConfig(config, directory);
    });
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    ParticleConfig config;
    if (!ParticleFile::load(plistFile, config)) {
        return false;
    }
    // The folder is taken from the resolved path, so a picture beside the particle file is found
    // even when that file came from a search path.
    return initWithConfig(config,
                          folderOf(FileUtils::getInstance().fullPathForFilename(plistFile)));
}

bool ParticleSystem::initWithDictionary(const PlistValue::Dictionary& dictionary,
                                        const std::string& directory) {
    ParticleConfig config;
    if (!ParticleFile::read(dictionary, "dictionary", config)) {
        return false;
    }
    return initWithConfig(config, directory);
}

// A missing picture is only logged and does not fail the init; the update is scheduled last, once
// the simulation and texture are in place.
bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& directory) {
    if (!Node::init()) {
        return false;
    }
    simulation_.setConfig(config);
    blend_ = {config.blendSource, config.blendDestination};
    texture_ = RefPtr<Texture2D>(textureFor(config, directory));
    if (!texture_) {
        log("Particles: no picture for '%s'; drawn as white squares",
            config.textureFileName.c_str());
    }
    quads_.reserve(simulation_.totalParticles());
    scheduleUpdate();
    return true;
}

void ParticleSystem::resetSystem() {
    simulation_.reset();
}

void ParticleSystem::stopSystem() {
    simulation_.stop();
}

// Read only at birth, so live particles keep the place they started from.
void ParticleSystem::setSourcePosition(const Vec2& position) {
    config().sourcePositionX = position.x;
    config().sourcePositionY = position.y;
}

Vec2 ParticleSystem::getSourcePosition() const {
    return {simulation_.config().sourcePositionX, simulation_.config().sourcePositionY};
}

void ParticleSystem::setPosVar(const Vec2& variance) {
    config().positionVarianceX = variance.x;
    config().positionVarianceY = variance.y;
}

Vec2 ParticleSystem::getPosVar() const {
    return {simulation_.config().positionVarianceX, simulation_.config().positionVarianceY};
}

// Unlike the emission values, this also acts on live particles, since the simulation reads gravity
// on each step.
void ParticleSystem::setGravity(const Vec2& gravity) {
    config().gravityX = gravity.x;
    config().gravityY = gravity.y;
}

Vec2 ParticleSystem::getGravity() const {
    return {simulation_.config().gravityX, simulation_.config().gravityY};
}

// Stored as given; values outside 0 to 1 are clamped when a particle is emitted, after the
// variance is added.
void ParticleSystem::setStartColor(const Color4F& color) {
    config().startColor = {color.r, color.g, color.b, color.a};
}

void ParticleSystem::setEndColor(const Color4F& color) {
    config().finishColor = {color.r, color.g, color.b, color.a};
}

// Null is allowed and makes draw() fall back to the renderer's white texture.
void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = RefPtr<Texture2D>(texture);
}

// Where a particle born now is anchored, in the space its position type keeps it in.
Vec2 ParticleSystem::emitterOrigin() const {
    // Stored origins carry no note of their space, so the type should be settled before particles
    // are born; after a change, buildQuads() reads the old origins in the new space.
    switch (positionType_) {
    case PositionType::FREE:
        return convertToWorldSpace(Vec2());
    case PositionType::RELATIVE:
        return getPosition();
    case PositionType::GROUPED:
        break;
    }
    // GROUPED needs no origin: buildQuads() leaves it out, and the particles follow the node
    // through its transform.
    return {};
}

void ParticleSystem::update(float dt) {
    simulation_.update(dt, emitterOrigin());
    if (autoRemoveOnFinish_ && simulation_.isFinished() && getParent() != nullptr) {
        // May drop the last reference to this node, so nothing after it may touch a member.
        removeFromParent();
    }
}

void ParticleSystem::buildQuads() {
    quads_.clear();
    // Each particle sits at its offset from the origin it was born at, expressed in the
    // node's space as the node is now.
    Mat4 toNode;
    // The matrix leads from the space of the stored origins to the node's present space. For an
    // unscaled node that moved from x = 100 to x = 130, a particle born at 100 gets the origin -30
    // and so stays where it was in the world.
    if (positionType_ == PositionType::FREE) {
        toNode = getWorldToNodeTransform();
    } else if (positionType_ == PositionType::RELATIVE) {
        toNode = getParentToNodeTransform();
    }
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    for (const ParticleSimulation::Particle& p : simulation_.particles()) {
        Vec2 at = p.position;
        if (positionType_ != PositionType::GROUPED) {
            const Vec3 origin = toNode.transformPoint({p.origin.x, p.origin.y, 0.0f});
            // The offset is already in the node's units, so only the origin goes through the
            // matrix.
            at = at + Vec2(origin.x, origin.y);
        }
        // Opacity scales alpha alone; the tint scales the other three channels. A full red of 1
        // under a tint of 128 comes out as 128.
        const Color4B color(toByte(p.color.r * tint.r / 255.0f),
                            toByte(p.color.g * tint.g / 255.0f),
                            toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity));
        const float h = p.size / 2.0f;
        VertexQuad quad;
        // Unrotated particles skip the sine and cosine and take plain corner offsets.
        if (p.rotation != 0.0f) {
            // Rotations are clockwise in degrees, as for nodes.
            const float r = -p.rotation * 3.14159265358979f / 180.0f;
            const float c = std::cos(r);
            const float s = std::sin(r);
            // Each corner offset (x, y) becomes (x*c - y*s, x*s + y*c), then moves to the
            // particle's place. At a rotation of 90, c is 0 and s is -1, so the bottom left corner
            // lands at (-h, h), a clockwise quarter turn.
            quad.bl.position = {-h * c + h * s + at.x, -h * s - h * c + at.y, 0.0f};
            quad.br.position = {h * c + h * s + at.x, h * s - h * c + at.y, 0.0f};
            quad.tr.position = {h * c - h * s + at.x, h * s + h * c + at.y, 0.0f};
            quad.tl.position = {-h * c - h * s + at.x, -h * s + h * c + at.y, 0.0f};
        } else {
            quad.bl.position = {at.x - h, at.y - h, 0.0f};
            quad.br.position = {at.x + h, at.y - h, 0.0f};
            quad.tr.position = {at.x + h, at.y + h, 0.0f};
            quad.tl.position = {at.x - h, at.y + h, 0.0f};
        }
        // The second texture coordinate runs downwards: 0 at the top corners, 1 at the bottom
        // ones.
        quad.tl.texCoord = {0.0f, 0.0f};
        quad.bl.texCoord = {0.0f, 1.0f};
        quad.tr.texCoord = {1.0f, 0.0f};
        quad.br.texCoord = {1.0f, 1.0f};
        quad.tl.color = quad.bl.color = quad.tr.color = quad.br.color = color;
        quads_.push_back(quad);
    }
    const size_t needed = quads_.size() * 6;
    // The indices depend only on a quad's number, so the buffer only grows and older entries stay
    // valid. Going from 10 quads to 12 fills just entries 60 to 71; with fewer quads, draw()
    // passes a smaller count.
    if (indices_.size() < needed) {
        const size_t from = indices_.size() / 6;
        indices_.resize(needed);
        for (size_t q = from; q < quads_.size(); ++q) {
            for (int k = 0; k < 6; ++k) {
                // Four vertices per quad must fit 16 bits: at MAX_PARTICLES, 10000, the highest
                // vertex is 39999, below the limit of 65535. Raising that cap beyond 16384 would
                // wrap the indices.
                indices_[q * 6 + k] =
                    static_cast<uint16_t>(q * 4 + TrianglesCommand::QUAD_INDICES[k]);
            }
        }
    }
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Runs before the renderer check, so getQuads() is up to date even when there is no renderer.
    buildQuads();
    if (renderer == nullptr || quads_.empty()) {
        return;
    }
    Texture2D* texture = texture_ ? texture_.get() : renderer->getWhiteTexture();
    // The quads are handed over as one flat run of vertices starting at the first quad's tl, so
    // VertexQuad must stay four packed vertices with tl in front, in the order QUAD_INDICES
    // expects.
    command_.init(getGlobalZOrder(), texture != nullptr ? texture->getName() : 0, nullptr, blend_,
                  {&quads_.front().tl, indices_.data(), static_cast<int>(quads_.size() * 4),
                   static_cast<int>(quads_.size() * 6)},
                  transform, flags);
    command_.setOwner(this);
    renderer->addCommand(&command_);
}

} // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/particles/ParticleConfig.h"
#include "engine/render/particles/ParticleSimulation.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"
#include "engine/render/plist/PlistValue.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

/// A particle emitter node: the effect of a particle file (ParticleFile), simulated every frame
/// (ParticleSimulation) and drawn as one textured quad per particle, batched in one triangles
/// command. Sizes, speeds and positions are in the node's units, so the node's scale sizes
/// the whole effect.
///
/// Position types: FREE keeps emitted particles where they were emitted in the world while
/// the emitter moves on; RELATIVE does so in the parent's space; GROUPED moves them with the
/// emitter.
///
/// The texture is the file's textureFileName (beside the particle file, then through the search
/// paths), else the picture embedded in the file, else a plain white square (logged).
/// Textures from one file are shared by every system made from it, so such systems batch.
///
/// The update runs while the node is running (scheduled at creation), so pausing the node
/// pauses the effect.
class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    /// From a particle file; null (logged) when it cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    /// From a dictionary read once and reused; textures are looked up beside `directory`
    /// (with a trailing '/', or "" for the search paths only).
    static ParticleSystem* createWithDictionary(const PlistValue::Dictionary& dictionary,
                                                const std::string& directory = "");
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            const std::string& directory = "");

    using Node::init;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const PlistValue::Dictionary& dictionary, const std::string& directory);
    bool initWithConfig(const ParticleConfig& config, const std::string& directory);

    /// Kills every particle and starts emitting again from the start of the duration.
    void resetSystem();
    /// Stops emitting; live particles play out.
    void stopSystem();
    bool isActive() const { return simulation_.isActive(); }
    bool isFull() const {
        return simulation_.particleCount() >= static_cast<size_t>(simulation_.totalParticles());
    }
    size_t getParticleCount() const { return simulation_.particleCount(); }
    float getElapsed() const { return simulation_.elapsed(); }
    /// Removes the node from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    // Emission (take effect for particles emitted from now on).
    void setTotalParticles(int count) { simulation_.setTotalParticles(count); }
    int getTotalParticles() const { return simulation_.totalParticles(); }
    void setEmissionRate(float rate) { simulation_.setEmissionRate(rate); }
    float getEmissionRate() const { return simulation_.emissionRate(); }
    void setDuration(float seconds) { config().duration = seconds; }
    float getDuration() const { return simulation_.config().duration; }
    void setLife(float seconds) { config().life = seconds; }
    float getLife() const { return simulation_.config().life; }
    void setLifeVar(float seconds) { config().lifeVariance = seconds; }
    void setAngle(float degrees) { config().angle = degrees; }
    float getAngle() const { return simulation_.config().angle; }
    void setAngleVar(float degrees) { config().angleVariance = degrees; }
    void setSourcePosition(const Vec2& position);
    Vec2 getSourcePosition() const;
    /// The spread of birth positions around the source position (plus or minus, per axis).
    void setPosVar(const Vec2& variance);
    Vec2 getPosVar() const;
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    void setSpeed(float speed) { config().speed = speed; }
    float getSpeed() const { return simulation_.config().speed; }
    void setSpeedVar(float variance) { config().speedVariance = variance; }
    float getSpeedVar() const { return simulation_.config().speedVariance; }
    void setStartSize(float size) { config().startSize = size; }
    void setEndSize(float size) { config().finishSize = size; }
    void setStartColor(const Color4F& color);
    void setEndColor(const Color4F& color);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    /// Seeds the system's own random generator (tests; by default it is seeded once from the
    /// shared engine, so --seed makes effects reproducible).
    void setRandomSeed(uint32_t seed) { simulation_.seed(seed); }
    const ParticleSimulation& getSimulation() const { return simulation_; }

    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    /// The quads of the last draw, in the node's space (tests).
    const std::vector<VertexQuad>& getQuads() const { return quads_; }

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override = default;

    /// For effects that restart their emission clock or switch emission by hand.
    void setElapsed(float seconds) { simulation_.setElapsed(seconds); }
    void setActive(bool active) { simulation_.setActive(active); }

private:
    ParticleConfig& config() { return simulation_.mutableConfig(); }
    Vec2 emitterOrigin() const;
    void buildQuads();

    ParticleSimulation simulation_;
    PositionType positionType_ = PositionType::FREE;
    BlendFunc blend_;
    RefPtr<Texture2D> texture_;
    bool autoRemoveOnFinish_ = false;
    std::vector<VertexQuad> quads_;
    std::vector<uint16_t> indices_;
    TrianglesCommand command_;
};

} // namespace engine

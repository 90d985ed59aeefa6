#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include <box2d/b2_math.h>

#include "app/events/EventDelegate.h"
#include "app/shared/Vec2.h"
#include "engine/base/scene/Node.h"
#include "modules/CollectibleComponent.h"
#include "stage/ComponentHandler.h"

class b2Body;
class b2World;

namespace engine {
class EventListenerCustom;
class ParticleSystem;
} // namespace engine

namespace tavelorn {

class AudioSystem;
class GameState;
class GameStats;

/// Puts the thunders and adrenaline a segment lists on stage, each a spinning model over a
/// small kinematic sensor body that carries its game object (the contact rules collect them
/// and the magnet pulls them), and takes them away with their segment. When something is
/// collected it plays the sound and a burst of sparks and counts what the run counts.
///
/// Child of the terrain: positions are in the world's units. Main thread only, outside
/// b2World::Step (pop destroys bodies).
class CollectiblesHandler final
    : public engine::Node,
      public ComponentHandler<std::shared_ptr<copperleaf::modules::CollectibleComponent>>,
      public EventDelegate {
public:
    static constexpr int thunder_kind = 0;
    static constexpr int adrenaline_kind = 1;
    static constexpr std::size_t burst_count = 5;
    static constexpr float burst_scale = 0.018f;
    /// The sensor's diameter.
    static constexpr float sensor_size = 1.4f;
    static constexpr float sensor_friction = 0.2f;

    /// Over the game's audio and the current run (Game::instance()).
    static CollectiblesHandler* createWithWorld(b2World* world);
    /// Over the given audio and run; `audio` must outlive the handler.
    static CollectiblesHandler* createWithWorld(b2World* world, AudioSystem* audio,
                                                std::shared_ptr<GameState> state,
                                                std::shared_ptr<GameStats> stats);

    using engine::Node::init;
    bool initWithWorld(b2World* world, AudioSystem* audio, std::shared_ptr<GameState> state,
                       std::shared_ptr<GameStats> stats);

    void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) override;
    void pop() override;

    void onEventReceived(engine::EventCustom* event) override;

    /// Fires the next of the five bursts, in turn, at a position in the handler's space.
    void showParticles(const Vec2& position);

    /// A kinematic body at the position with one sensor circle of diameter `size`. Null
    /// without a world.
    b2Body* createSensor(float size, const b2Vec2& position);

    /// Per on-stage segment, oldest first: the nodes (models and halos) and the bodies.
    const std::deque<std::vector<engine::Node*>>& getNodeGroups() const { return nodeGroups_; }
    const std::deque<std::vector<b2Body*>>& getBodyGroups() const { return bodyGroups_; }
    const std::array<engine::ParticleSystem*, burst_count>& getBursts() const { return bursts_; }
    /// The burst the next pick-up fires.
    std::size_t getNextBurst() const { return nextBurst_; }

private:
    CollectiblesHandler() = default;
    ~CollectiblesHandler() override;

    void addThunder(const Vec2& at, std::vector<engine::Node*>& nodes,
                    std::vector<b2Body*>& bodies);
    void addAdrenaline(const Vec2& at, std::vector<engine::Node*>& nodes,
                       std::vector<b2Body*>& bodies);

    std::size_t nextBurst_ = 0;
    std::deque<std::vector<engine::Node*>> nodeGroups_;
    std::deque<std::vector<b2Body*>> bodyGroups_;
    std::array<engine::ParticleSystem*, burst_count> bursts_{};
    b2World* world_ = nullptr;
    engine::EventListenerCustom* listener_ = nullptr;
    AudioSystem* audio_ = nullptr;
    std::shared_ptr<GameState> state_;
    std::shared_ptr<GameStats> stats_;
};

} // namespace tavelorn

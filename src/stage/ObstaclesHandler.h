#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/shared/Vec3.h"
#include "engine/base/math/Vec3.h"
#include "engine/base/scene/Node.h"
#include "modules/ObstaclesComponent.h"
#include "stage/ComponentHandler.h"
#include "stage/ObstacleReader.h"

class b2Body;
class b2World;

namespace engine {
class PhysicsSceneLoader;
class Sprite;
} // namespace engine

namespace tavelorn {

class AttachableObject;
class GameState;
class HeroContacts;
class ObstacleFactory;
class ObstaclesLoader;

namespace gameobjects {
class GameObject;
} // namespace gameobjects

/// Puts each on-stage segment's obstacles, catapults and ride-ons into the world: the scenes'
/// bodies at the segment's offsets, a game object for each body by its "obstacle_type" (or a
/// trap sensor by its "connected_joints"), and a sprite or model that the contact listener
/// moves with the body. pop removes the oldest segment's bodies (their joints go with them)
/// and nodes; a ride-on stays until it is 100 units behind the hero and nobody rides it.
/// Main thread only, outside b2World::Step.
class ObstaclesHandler final
    : public engine::Node,
      public ComponentHandler<std::shared_ptr<copperleaf::modules::ObstaclesComponent>>,
      private ObstacleReader {
public:
    /// Simple-obstacle ids that are not scenes.
    static constexpr int no_obstacle_id = -2;
    static constexpr int catapult_id = -1;
    /// Kinds of the segment's ride-ons.
    static constexpr int horse_kind = 1;
    static constexpr int glider_kind = 2;
    /// A ride-on this far behind the hero goes at the next pop.
    static constexpr float ride_on_behind = 100.0f;

    /// What one segment may hold: the most seen over 20 generated runs of 200 segments through
    /// every world level was 110 bodies, 108 nodes and 2 ride-ons on stage (ObstaclesHandlerTest
    /// checks a shorter stretch). The lists are reserved to these, so a push never grows them.
    static constexpr std::size_t segment_bodies = 128;
    static constexpr std::size_t segment_nodes = 128;
    static constexpr std::size_t ride_ons = 4;

    /// The handler of the current run (Game::instance()'s state, the shared library).
    static ObstaclesHandler* createWithWorld(b2World* world, HeroContacts* hero);
    /// With the run state that says when a treasure is due and the library scenes come from
    /// (null: the shared one, which must outlive the handler).
    static ObstaclesHandler* createWithWorld(b2World* world, HeroContacts* hero,
                                             std::shared_ptr<GameState> state,
                                             const ObstaclesLoader* library = nullptr);

    bool initWithWorld(b2World* world, HeroContacts* hero, std::shared_ptr<GameState> state,
                       const ObstaclesLoader* library);

    void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) override;
    void pop() override;

    /// Turns one loaded scene into play: game objects on its bodies, their nodes as children
    /// appended to `nodes`, and the bodies that got either appended to `bodies`.
    void readObstacle(engine::PhysicsSceneLoader& loader, std::vector<engine::Node*>& nodes,
                      std::vector<b2Body*>& bodies);

    /// The sprite of an "obstacle_image" key, with the handler's camera mask, or null for a
    /// key outside the table (which shows nothing). Not yet added anywhere.
    engine::Sprite* createSprite(const std::string& key);

    /// Visibility of every 2D sprite child (catapults and ride-ons included) / every 3D model
    /// child.
    void hide2D(bool visible);
    void hide3D(bool visible);

    /// One per on-stage segment, oldest first.
    const std::deque<std::vector<b2Body*>>& getBodyGroups() const { return bodyGroups_; }
    const std::deque<std::vector<engine::Node*>>& getNodeGroups() const { return nodeGroups_; }
    /// Gliders and wooden horses on stage, in the order they were placed.
    const std::vector<AttachableObject*>& getRideOns() const { return rideOns_; }

private:
    ObstaclesHandler() = default;
    ~ObstaclesHandler() override = default;

    void placeCatapult(Vec3 p, std::vector<engine::Node*>& nodes, std::vector<b2Body*>& bodies);
    void placeRideOn(AttachableObject* rideOn);
    void removeBody(b2Body* body);
    static void removeNode(engine::Node* node);
    bool isLeftBehind(AttachableObject* rideOn) const;

    // ObstacleReader: one body at a time, into the reading_ fields.
    void beginBody(b2Body* body) override;
    void onImage(b2Body* body, const std::string& key) override;
    void onSensor(b2Body* body, int key, const std::vector<b2Joint*>& joints) override;
    void onType(b2Body* body, const std::string& type) override;
    void endBody(b2Body* body) override;

    std::deque<std::vector<b2Body*>> bodyGroups_;
    std::deque<std::vector<engine::Node*>> nodeGroups_;
    std::vector<AttachableObject*> rideOns_;
    std::shared_ptr<ObstacleFactory> factory_;
    b2World* world_ = nullptr;
    HeroContacts* hero_ = nullptr;
    std::shared_ptr<GameState> state_;
    const ObstaclesLoader* library_ = nullptr;

    // The scene and body being read.
    struct Reading {
        std::vector<engine::Node*>* nodes = nullptr;
        std::vector<b2Body*>* bodies = nullptr;
        bool treasureAllowed = false;
        std::shared_ptr<gameobjects::GameObject> object;
        engine::Node* node = nullptr;
    } reading_;
};

} // namespace tavelorn

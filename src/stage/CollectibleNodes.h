#pragma once

#include <string>
#include <vector>

#include "app/shared/Vec2.h"

class b2Body;

namespace engine {
class Node;
class Sprite;
class Sprite3D;
} // namespace engine

namespace tavelorn {

class GameState;

namespace gameobjects {
class TreasureObject;
} // namespace gameobjects

/// The spinning pick-ups as they stand in the world: the thunder coin, the adrenaline hand in
/// its pulsing halo and the bobbing treasure chest in its own. The collectibles handler makes
/// the generator's coins and hands from them, the obstacles handler the ones its scenes carry.
/// Each returns null (logged) when its picture or model is missing; nothing is added to a
/// parent then. Main thread only.
class CollectibleNodes {
public:
    static const std::string thunder_model;
    static const std::string adrenaline_model;
    static const std::string treasure_model;
    static const std::string halo_frame;

    static constexpr float model_scale = 0.7f;
    static constexpr float treasure_scale = 1.2f;
    static constexpr float spin_seconds = 1.5f;
    static constexpr float halo_start_scale = 0.003f;
    static constexpr float treasure_halo_start_scale = 0.02f;
    static constexpr float halo_big_scale = 0.024f;
    static constexpr float halo_small_scale = 0.02f;
    static constexpr float halo_pulse_seconds = 0.6f;
    static constexpr float halo_turn_seconds = 1.2f;
    static constexpr float bob_height = 0.4f;

    /// A coin at (x, y, 0) turning about its upright axis once every 1.5 s.
    static engine::Sprite3D* thunder(const Vec2& at, unsigned short cameraMask, float globalZ);
    /// The hand at (x, y, 0), turning like the coin, drawn among the 2-D nodes.
    static engine::Sprite3D* adrenaline(const Vec2& at, unsigned short cameraMask, float globalZ);
    /// The halo behind a hand: faint, pulsing and turning a quarter every 1.2 s.
    static engine::Sprite* adrenalineHalo(const Vec2& at, unsigned short cameraMask);

    /// The chest at (x, y, 0), bobbing and turning slowly, drawn among the 2-D nodes.
    static engine::Sprite3D* treasure(const Vec2& at, unsigned short cameraMask);
    /// The halo behind the chest: pulsing, turning and bobbing with it.
    static engine::Sprite* treasureHalo(const Vec2& at, unsigned short cameraMask);

    /// Puts the run's chest on `body` when the run state says one is due: its halo and model
    /// become children of `parent` (and are appended to `nodes`), a TreasureObject that does
    /// not follow the body becomes the body's user data, and the state records the chest as
    /// placed. Null, and the body left without user data, when no chest is due.
    static gameobjects::TreasureObject* placeTreasure(engine::Node* parent, b2Body* body,
                                                      GameState& state,
                                                      std::vector<engine::Node*>& nodes);
};

} // namespace tavelorn

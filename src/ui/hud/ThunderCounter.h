#pragma once

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Label;
class Node;
class Sprite3D;
} // namespace engine

namespace tavelorn {

/// The HUD's thunders: a spinning coin and the run's count, kept below the screen and raised
/// for three seconds after each thunder. The nodes are children of the given parent.
class ThunderCounter {
public:
    static constexpr float SHOW_SECONDS = 3.0f;
    static constexpr float RISE = 250.0f;

    ThunderCounter(engine::Node* parent, const engine::Vec2& origin);

    /// Adds n thunders and shows the count (again) for three seconds.
    void show(int n);
    void update(float dt);

    int getThunders() const { return thunders_; }
    bool isShown() const { return shown_; }
    engine::Sprite3D* getCoin() const { return coin_; }
    engine::Label* getCount() const { return count_; }

private:
    void hide();
    void moveTo(float seconds, float lift, bool hidden);

    engine::Vec2 coinHome_;
    engine::Vec2 countHome_;
    engine::Sprite3D* coin_ = nullptr;
    engine::Label* count_ = nullptr;
    int thunders_ = 0;
    /// Up, or on the way up.
    bool raised_ = false;
    /// Until the count is back below the screen.
    bool shown_ = false;
    float timer_ = 0.0f;
};

} // namespace tavelorn

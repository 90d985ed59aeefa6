#pragma once

#include <deque>
#include <memory>

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace tavelorn {

namespace missions {
class Mission;
} // namespace missions

class StrikeThroughLabel;

/// The banner of a completed mission: it rises from below the screen, is crossed off, stays
/// five seconds and goes down again; missions completed meanwhile wait their turn.
class MissionBanner {
public:
    static constexpr float STAY_SECONDS = 5.0f;

    MissionBanner(engine::Node* parent, const engine::Vec2& origin, const engine::Size& visible);

    /// Queues the mission; shows it at once when no banner is up.
    void add(std::shared_ptr<missions::Mission> mission);

    size_t getQueued() const { return queue_.size(); }
    /// The mission whose banner is up, or null.
    const missions::Mission* getShown() const;
    StrikeThroughLabel* getLabel() const { return label_; }
    engine::Sprite* getStar() const { return star_; }

private:
    void showFront();
    void done();

    engine::Vec2 origin_;
    engine::Size visible_;
    StrikeThroughLabel* label_ = nullptr;
    engine::Sprite* star_ = nullptr;
    std::deque<std::shared_ptr<missions::Mission>> queue_;
};

} // namespace tavelorn

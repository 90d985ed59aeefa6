#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/events/TrickType.h"
#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

namespace tavelorn {

/// The HUD's trick combo: the tricks of the current combo on up to six lines under the
/// trick score, a rule under the last line and the combo label ("points x count") below it.
/// Five seconds after the latest trick the combo is cashed: count times points go to the trick
/// score, a ScoreEvent of that gain is posted and the run statistics take the new trick score.
/// The nodes are children of the parent given to the constructor. Main thread only.
class TrickCombo {
public:
    static constexpr int LINES = 6;
    static constexpr float COMBO_SECONDS = 5.0f;

    /// Points and label of a trick.
    static int pointsOf(events::TrickType trick);
    static std::string labelOf(events::TrickType trick);

    /// Builds the labels, the rule and the lines on `parent` (the HUD), all transparent.
    TrickCombo(engine::Node* parent, const engine::Vec2& origin, const engine::Size& visible);

    void add(events::TrickType trick);
    /// Counts the combo's time down; cashes it when the time is up.
    void update(float dt);
    /// Ends the combo now (nothing happens without one).
    void cash();

    int getTrickScore() const { return trickScore_; }
    int getComboCount() const { return comboCount_; }
    int getComboPoints() const { return comboPoints_; }
    size_t getTrickCount() const { return tricks_.size(); }
    float getComboTimer() const { return comboTimer_; }

    engine::Label* getScoreLabel() const { return scoreLabel_; }
    engine::Label* getComboLabel() const { return comboLabel_; }
    engine::Sprite* getRule() const { return rule_; }
    engine::Label* getLine(int i) const { return lines_[static_cast<size_t>(i)]; }

private:
    void rebuild();
    engine::Vec2 right(float y) const;

    engine::Vec2 origin_;
    engine::Size visible_;
    engine::Label* scoreLabel_ = nullptr;
    engine::Sprite* rule_ = nullptr;
    engine::Label* comboLabel_ = nullptr;
    std::array<engine::Label*, LINES> lines_{};

    std::vector<events::TrickType> tricks_;
    int comboCount_ = 0;
    int comboPoints_ = 0;
    int trickScore_ = 0;
    float comboTimer_ = 0.0f;
};

} // namespace tavelorn

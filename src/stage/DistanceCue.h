#pragma once

namespace tavelorn {

/// When the run's distance sound plays: first past a distance drawn from [600, 800), then each
/// time past a further [800, 1350). Draws from the shared random engine (main thread).
class DistanceCue {
public:
    static constexpr float first_at = 600.0f;
    static constexpr float first_spread = 200.0f;
    static constexpr float gap = 800.0f;
    static constexpr float gap_spread = 550.0f;

    DistanceCue();

    /// True when `distance` has passed the next cue, which then moves on.
    bool passed(float distance);
    float next() const { return next_; }

private:
    float next_;
};

} // namespace tavelorn

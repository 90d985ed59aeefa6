#pragma once

#include <vector>

#include "engine/base/actions/ActionInterval.h"

namespace engine {

/// Runs actions side by side; its duration is the longest of theirs. Each action ends with
/// exactly update(1) at its own end, instant ones at the start.
class Spawn : public ActionInterval {
public:
    /// Null entries are skipped with a log line.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> actions_; // retained
    std::vector<bool> finished_;
};

} // namespace engine

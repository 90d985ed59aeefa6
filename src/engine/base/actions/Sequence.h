#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/actions/ActionInterval.h"

namespace engine {

/// Runs actions one after another; its duration is the sum of theirs. Time left over when one
/// action ends goes to the next in the same frame, every action ends with exactly update(1),
/// and an instant action fires exactly once, when its turn comes.
///
///     node->runAction(Sequence::create(DelayTime::create(6.0f), CallFunc::create(showEnd)));
class Sequence : public ActionInterval {
public:
    /// Null entries are skipped with a log line; no actions make an empty, instant sequence.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> actions_; // retained
    std::vector<double> ends_;               // end time of each action
    size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine

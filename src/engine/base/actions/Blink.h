#pragma once

#include "engine/base/actions/ActionInterval.h"

namespace engine {

/// Blinks the node a number of times over the duration: in each blink it is hidden for the
/// first half and shown for the second. When it ends, the node's visibility is what it was at
/// the start.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned blinks);
    bool initWithDuration(float duration, unsigned blinks);

    Blink* clone() const override { return create(getDuration(), blinks_); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    unsigned blinks_ = 0;
    bool originalVisible_ = true;
};

} // namespace engine

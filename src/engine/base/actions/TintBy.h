#pragma once

#include <cstdint>

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/math/Color3B.h"

namespace engine {

/// Adds signed amounts to the node's colour channels over the duration; each channel stops
/// at 0 and 255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t delta_[3] = {0, 0, 0};
    Color3B from_;
};

} // namespace engine

#pragma once

#include "engine/base/actions/FadeTo.h"

namespace engine {

/// Fades the node to transparency (0) from its current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(getDuration()); }
};

} // namespace engine

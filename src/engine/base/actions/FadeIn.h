#pragma once

#include "engine/base/actions/FadeTo.h"

namespace engine {

/// Fades the node to full opacity (255) from its current opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override { return create(getDuration()); }
};

} // namespace engine

#pragma once

#include "engine/base/math/Rect.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/CustomCommand.h"

namespace engine {

/// A node whose children are drawn only inside a rectangle of its content space (scroll and
/// page views clip their inner container with it). The rectangle goes to the device as a
/// scissor box in the target's pixels for the camera drawing it, so it is exact for a flat or
/// unrotated view; nested clipping nodes clip to the intersection.
class ClippingRectangleNode : public Node {
public:
    /// Clips to the given rectangle / to the content size.
    static ClippingRectangleNode* create(const Rect& clippingRegion);
    static ClippingRectangleNode* create();

    /// An empty rectangle (the default) clips to the content size.
    void setClippingRegion(const Rect& region) { region_ = region; }
    const Rect& getClippingRegion() const { return region_; }
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingRectangleNode() = default;
    ~ClippingRectangleNode() override = default;

private:
    Rect region_;
    bool enabled_ = true;
    CustomCommand begin_;
    CustomCommand end_;
};

} // namespace engine

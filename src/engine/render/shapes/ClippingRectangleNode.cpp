/*
 * Brackets the drawing of a subtree between two commands, one pushing a clipping rectangle on the
 * renderer and one popping it. visit() only adds the commands; the clip changes when their
 * callbacks run.
 */
#include "engine/render/shapes/ClippingRectangleNode.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    return createObjectWith(new ClippingRectangleNode(), [&](ClippingRectangleNode& node) {
        node.region_ = clippingRegion;
        return node.init();
    });
}

ClippingRectangleNode* ClippingRectangleNode::create() {
    return create(Rect());
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform,
                                  uint32_t parentFlags) {
    if (!isVisible() || renderer == nullptr || !enabled_) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Both sides must be positive for the region to count: 100 by 0 falls back to the content
    // size.
    const Rect region = region_.size.width > 0 && region_.size.height > 0
                            ? region_
                            : Rect(Vec2(), getContentSize());
    // The transform is known once the walk has reached this node; the box is worked out when
    // the command runs, with the camera of that pass.
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    begin_.init(getGlobalZOrder(), transform, parentFlags);
    begin_.setOwner(this);
    // Captured by value, because the locals are gone by the time the callback runs.
    begin_.setCallback(
        [renderer, transform, region] { renderer->pushClippingRectangle(transform, region); });
    renderer->addCommand(&begin_);
    Node::visit(renderer, parentTransform, parentFlags);
    // The pop mirrors the push and is added after the children, which keeps the renderer's pushes
    // and pops paired.
    end_.init(getGlobalZOrder(), transform, parentFlags);
    end_.setOwner(this);
    end_.setCallback([renderer] { renderer->popClippingRectangle(); });
    renderer->addCommand(&end_);
}

} // namespace engine

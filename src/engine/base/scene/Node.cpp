/*
 * Keeps a tree of nodes sorted by z-order, carries enter, exit and cleanup calls through it, and
 * draws it with cached matrices. Adding goes through insertChild, which links the child, hands it
 * the inherited opacity and colour, and enters it if the parent is running; removeChild undoes
 * this in reverse. Setters only mark matrices out of date: the local one is rebuilt when asked
 * for, the world one during visit. Walks that run life-cycle hooks go over a retained copy of the
 * children and recheck parent and running state where it matters. Timers, actions and listeners
 * live in the Director's services, keyed by the node's address, so the destructor must withdraw
 * them.
 */
#include "engine/base/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/actions/Action.h"
#include "engine/base/actions/ActionManager.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/Touch.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scheduling/Scheduler.h"

namespace engine {
namespace {

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actionManager() {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& eventDispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

// Children retained for the length of a walk, so that a callback removing a sibling cannot
// free a node the walk has yet to reach.
std::vector<RefPtr<Node>> retainedCopy(const std::vector<Node*>& children) {
    std::vector<RefPtr<Node>> copy;
    copy.reserve(children.size());
    for (Node* child : children) {
        copy.emplace_back(child);
    }
    return copy;
}

// Equal bits, not equal values: a cached product is reused only for the very same input, so
// -0 and 0 (and NaNs) must not count as the same.
bool sameBits(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

// T(position) * Rz * Ry * Rx * S * T(-anchor * size), written out entry by entry: the products
// of the full matrices, less their multiplications by 0 and 1. Each sum keeps the products'
// order and `+ 0.0f` makes zeros positive as the products' sums did, so the matrix is the same
// to the bit.
Mat4 composeNodeToParent(const Vec3& position, const Vec3& rotation, const Vec3& scale,
                         const Vec2& anchorPoint, const Size& contentSize) {
    // The angle about z is negated to make positive rotation clockwise. With rotation.z = 90, cz
    // is about 0 and sz is -1, so the content's x axis (1, 0) maps to (0, -1), pointing down.
    constexpr float degrees = 3.14159265358979f / 180.0f;
    float cz = 1.0f, sz = 0.0f, cy = 1.0f, sy = 0.0f, cx = 1.0f, sx = 0.0f;
    // An angle of zero skips the trigonometry and keeps the exact cosine 1 and sine 0 set above.
    if (rotation.z != 0.0f) {
        const float radians = -rotation.z * degrees;
        cz = std::cos(radians);
        sz = std::sin(radians);
    }
    if (rotation.y != 0.0f) {
        const float radians = rotation.y * degrees;
        cy = std::cos(radians);
        sy = std::sin(radians);
    }
    if (rotation.x != 0.0f) {
        const float radians = rotation.x * degrees;
        cx = std::cos(radians);
        sx = std::sin(radians);
    }
    // The anchor is a fraction, so this turns it into content units before scaling: anchor 0.5 on
    // a width of 200 gives ax = 100.
    const float ax = anchorPoint.x * contentSize.width;
    const float ay = anchorPoint.y * contentSize.height;
    // Columns are stored one after another, with the translation in entries 12 to 14. Entries 3,
    // 7, 11 and 15 are never written below, so they keep what Mat4's default constructor gave
    // them.
    Mat4 t;
    float* m = t.m;
    if (rotation.x == 0.0f && rotation.y == 0.0f) {
        // The 2-D case: the general sums below with cx = cy = 1 and sx = sy = 0.
        m[0] = cz * scale.x + 0.0f;
        m[1] = sz * scale.x + 0.0f;
        m[2] = 0.0f;
        m[4] = -sz * scale.y + 0.0f;
        m[5] = cz * scale.y + 0.0f;
        m[6] = 0.0f;
        m[8] = 0.0f;
        m[9] = 0.0f;
        m[10] = scale.z + 0.0f;
        if (ax != 0.0f || ay != 0.0f) {
            // Moves the origin back by the scaled and rotated anchor offset. With no rotation,
            // scale 2, width 100, anchor 0.5 and position.x = 300: m[0] = 2 and ax = 50, so m[12]
            // = -100 + 300 = 200. The content then spans 200 to 400, centred on 300.
            m[12] = m[0] * -ax + m[4] * -ay + position.x + 0.0f;
            m[13] = m[1] * -ax + m[5] * -ay + position.y + 0.0f;
        } else {
            m[12] = position.x + 0.0f;
            m[13] = position.y + 0.0f;
        }
        m[14] = position.z + 0.0f;
        return t;
    }
    // Rz * Ry, by rows.
    const float a00 = cz * cy, a01 = -sz, a02 = cz * sy;
    const float a10 = sz * cy, a11 = cz, a12 = sz * sy;
    const float a20 = -sy, a21 = 0.0f, a22 = cy;
    // * Rx, whose second and third columns are (0, cx, sx) and (0, -sx, cx).
    const float b01 = a01 * cx + a02 * sx, b02 = a01 * -sx + a02 * cx;
    const float b11 = a11 * cx + a12 * sx, b12 = a11 * -sx + a12 * cx;
    const float b21 = a21 * cx + a22 * sx, b22 = a21 * -sx + a22 * cx;
    // Scale is applied on the right, so each factor multiplies a whole column: x scales entries 0
    // to 2, y entries 4 to 6, z entries 8 to 10.
    m[0] = a00 * scale.x + 0.0f;
    m[1] = a10 * scale.x + 0.0f;
    m[2] = a20 * scale.x + 0.0f;
    m[4] = b01 * scale.y + 0.0f;
    m[5] = b11 * scale.y + 0.0f;
    m[6] = b21 * scale.y + 0.0f;
    m[8] = b02 * scale.z + 0.0f;
    m[9] = b12 * scale.z + 0.0f;
    m[10] = b22 * scale.z + 0.0f;
    if (ax != 0.0f || ay != 0.0f) {
        // The anchor has no z part, so only the first two columns contribute. Under a tilt about x
        // or y it still shifts the depth, which is why entry 14 has a sum here and none in the 2-D
        // case.
        m[12] = m[0] * -ax + m[4] * -ay + position.x + 0.0f;
        m[13] = m[1] * -ax + m[5] * -ay + position.y + 0.0f;
        m[14] = m[2] * -ax + m[6] * -ay + position.z + 0.0f;
    } else {
        m[12] = position.x + 0.0f;
        m[13] = position.y + 0.0f;
        m[14] = position.z + 0.0f;
    }
    return t;
}

// Multiplies two 0..255 fractions, rounding down. A factor of 255 returns the value unchanged and
// 0 gives 0; 128 by 128 is 16384 / 255 = 64. The product is taken as unsigned because it does not
// fit in eight bits.
uint8_t scaled(uint8_t value, uint8_t factor) {
    return static_cast<uint8_t>(static_cast<unsigned>(value) * factor / 255u);
}

} // namespace

Node* Node::create() {
    return createObject<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node if someone else retains it, so its parent pointer is cleared
    // before this node's reference is given up.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* director = Director::getInstance();
    // The services know this node by address, and the callbacks scheduled below capture `this`
    // without retaining it. Leaving an entry behind would let a later frame call into freed
    // memory.
    director->getActionManager()->forgetTarget(this);
    director->getScheduler()->forgetTarget(this);
    director->getEventDispatcher()->forgetTarget(this);
}

// --- Tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Passes on the z-order the child already has. A null child is let through with a placeholder
    // so that insertChild alone reports it; the next overload does the same with the tag.
    addChild(child, child != nullptr ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child != nullptr ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child != nullptr) {
        // Set before insertion, because insertChild may run the child's onEnter, which can then
        // already see the new tag. The overload taking a name follows the same order.
        child->tag_ = tag;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child != nullptr) {
        child->name_ = name;
    }
    insertChild(child, localZOrder);
}

// Climbs from this node to the root, so the answer is true when `node` is this node or lies above
// it. The cost grows with depth, not with the size of the tree.
bool Node::isAncestorOrSelf(const Node* node) const {
    for (const Node* current = this; current != nullptr; current = current->parent_) {
        if (current == node) {
            return true;
        }
    }
    return false;
}

void Node::insertChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        log("ERROR Node: addChild of a null child");
        return;
    }
    if (child->parent_ != nullptr) {
        log("ERROR Node: addChild of a node that already has a parent");
        return;
    }
    // A root has no parent and so passes the check above. If A holds B, B.addChild(A) is caught
    // here: the climb from B reaches A. Such a loop would make getScene and the recursive walks
    // run forever.
    if (isAncestorOrSelf(child)) {
        log("ERROR Node: addChild would make a cycle");
        return;
    }
    child->retain();
    child->parent_ = this;
    // The child's local matrix is still right, but its place in the world is new, so the next walk
    // must report the subtree as moved.
    child->transformDirty_ = true;
    child->localZOrder_ = localZOrder;
    // Finds the first sibling with a greater z-order, which puts the child after its equals:
    // adding 0 to children at 0, 0, 5 gives index 2. The binary search needs children_ to be
    // sorted already, and inserting here keeps it so.
    auto position =
        std::upper_bound(children_.begin(), children_.end(), localZOrder,
                         [](int z, const Node* other) { return z < other->localZOrder_; });
    children_.insert(position, child);
    // Done before onEnter so that the enter hooks see the final displayed values. A parent that
    // does not cascade passes the neutral 255 and default colour.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B());
    // A running parent has already entered its children, so a latecomer is entered here. It is
    // told that the transition finished only if the parent has been told; otherwise the parent's
    // own onEnterTransitionDidFinish reaches it later.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    // The exit hooks and cleanup run while the child is still linked, so they can still reach its
    // parent and scene.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit or cleanup may have removed the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    // Erasing does not drop the reference taken by insertChild; the autorelease below hands that
    // one over. A further release here would free the child too early.
    children_.erase(it);
    child->parent_ = nullptr;
    // With no parent to inherit from, the displayed values fall back to the child's own opacity
    // and colour.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B());
    // Released at the end of the frame rather than now, so that whoever is walking the tree
    // or running code of the child keeps a valid pointer until then.
    child->autorelease();
}

// Removes the first match only. If no child has the tag, the lookup gives null, which removeChild
// ignores; removal by name works the same way.
void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Each child goes through the virtual removeChild, so a subclass override sees every removal.
    // A child that a hook has already taken out fails the parent check there and is skipped.
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only, in drawing order, so among duplicates the one drawn first
    // wins. Searching for INVALID_TAG finds the first child whose tag was never set.
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // A node without a parent is its own root, so a scene returns itself. The const_cast is needed
    // because this method is const but hands out a scene the caller may change.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    // Taken out before its z-order changes, since the search below needs the remaining list
    // sorted. The parent check guarantees that find succeeds. The child is neither released nor
    // made to exit, so it keeps running throughout.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->localZOrder_ = localZOrder;
    auto position =
        std::upper_bound(children_.begin(), children_.end(), localZOrder,
                         [](int z, const Node* other) { return z < other->localZOrder_; });
    children_.insert(position, child);
}

void Node::setLocalZOrder(int localZOrder) {
    // Setting the same value keeps the node's place among its equals, whereas reorderChild with an
    // unchanged z-order moves it behind them.
    if (localZOrder == localZOrder_) {
        return;
    }
    if (parent_ != nullptr) {
        // The parent must do the change: writing localZOrder_ directly would leave its children_
        // unsorted and break the binary searches and the split at zero in visit.
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

// --- Transform and look ------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    // Three flags because they are cleared at different moments: localTransformDirty_ when the
    // local matrix is next asked for, modelViewStale_ and transformDirty_ in processParentFlags.
    // The last becomes the flag handed to draw and to the subtree. Every setter that feeds the
    // matrix has to set all three.
    transformDirty_ = true;
    localTransformDirty_ = true;
    modelViewStale_ = true;
}

void Node::setPositionZ(float z) {
    positionZ_ = z;
    transformDirty_ = true;
    localTransformDirty_ = true;
    modelViewStale_ = true;
}

void Node::setPosition3D(const Vec3& position) {
    // Goes through the two virtual setters, so a subclass that overrides either one also takes
    // part in a 3-D move.
    setPosition(Vec2(position.x, position.y));
    setPositionZ(position.z);
}

void Node::setRotation(float degrees) {
    setRotation3D(Vec3(rotation3D_.x, rotation3D_.y, degrees));
}

void Node::setRotation3D(const Vec3& degrees) {
    rotation3D_ = degrees;
    transformDirty_ = true;
    localTransformDirty_ = true;
    modelViewStale_ = true;
}

void Node::setScale3D(const Vec3& scale) {
    scale_ = scale;
    transformDirty_ = true;
    localTransformDirty_ = true;
    modelViewStale_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
    localTransformDirty_ = true;
    modelViewStale_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
    // Reported separately from the transform, so that drawing code can tell a resize from a mere
    // move.
    contentSizeDirty_ = true;
    localTransformDirty_ = true;
    modelViewStale_ = true;
}

void Node::setVisible(bool visible) {
    if (visible && !visible_) {
        transformDirty_ = true;
    }
    visible_ = visible;
}

uint8_t Node::parentDisplayedOpacity() const {
    return parent_ != nullptr && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentDisplayedColor() const {
    return parent_ != nullptr && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B();
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // Recomputed from the parent's current value rather than from the old displayed one, so
    // repeated calls do not pile up rounding. Own opacity 128 under a cascading parent displayed
    // at 128 shows as 64.
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The argument is already what the parent passes down, 255 if it does not cascade. updateColor
    // runs before the children are visited, so a node applies its own new value first.
    displayedOpacity_ = scaled(realOpacity_, parentOpacity);
    updateColor();
    if (cascadeOpacity_) {
        for (Node* child : children_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) {
        return;
    }
    // This node's displayed opacity does not depend on its own flag, so only the children are
    // recomputed. Switching off feeds them 255, which returns each to its own opacity.
    cascadeOpacity_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateDisplayedColor(parentDisplayedColor());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled on its own: own red 200 under a parent red of 100 gives 20000 / 255 =
    // 78.
    displayedColor_ =
        Color3B(scaled(realColor_.r, parentColor.r), scaled(realColor_.g, parentColor.g),
                scaled(realColor_.b, parentColor.b));
    updateColor();
    if (cascadeColor_) {
        for (Node* child : children_) {
            child->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) {
        return;
    }
    cascadeColor_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedColor(enabled ? displayedColor_ : Color3B());
    }
}

const Mat4& Node::getNodeToParentTransform() const {
    // Several setter calls in a row cost one rebuild, made by the first reader. The cache members
    // are mutable because this method is const. The returned reference is to the cache itself, so
    // its contents change after a later setter and read.
    if (localTransformDirty_) {
        localTransform_ = composeNodeToParent(Vec3(position_.x, position_.y, positionZ_),
                                              rotation3D_, scale_, anchorPoint_, contentSize_);
        localTransformDirty_ = false;
    }
    return localTransform_;
}

Mat4 Node::getNodeToWorldTransform() const {
    // Built up from the node to the root, each ancestor multiplied on the left so that it applies
    // after those below it. It does not use modelViewTransform_, which dates from the latest walk
    // and may miss changes made since.
    Mat4 transform = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        transform = p->getNodeToParentTransform() * transform;
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // The inverse is recomputed on each call, so converting many points is cheaper with one matrix
    // kept by the caller. The resulting z is dropped.
    const Vec3 p = getWorldToNodeTransform().transformPoint(Vec3(worldPoint.x, worldPoint.y, 0));
    return {p.x, p.y};
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    const Vec3 p = getNodeToWorldTransform().transformPoint(Vec3(nodePoint.x, nodePoint.y, 0));
    return {p.x, p.y};
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The offset is in content units, so it is subtracted after the conversion. For a 100 by 50
    // node with anchor (0.5, 0.5), the content point (60, 25) becomes (10, 0).
    const Vec2 anchor(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    return convertToNodeSpace(worldPoint) - anchor;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    const Vec2 anchor(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    // Here the offset is added first, while the point is still in content units, so that scale and
    // rotation apply to it as well.
    return convertToWorldSpace(nodePoint + anchor);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch != nullptr ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    const Mat4& transform = getNodeToParentTransform();
    const float w = contentSize_.width;
    const float h = contentSize_.height;
    // All four corners are needed because rotation or a negative scale can make any of them the
    // extreme one. A 100 by 50 node turned by 90 degrees gives a box about 50 wide and 100 high.
    const Vec3 corners[4] = {
        transform.transformPoint(Vec3(0, 0, 0)), transform.transformPoint(Vec3(w, 0, 0)),
        transform.transformPoint(Vec3(0, h, 0)), transform.transformPoint(Vec3(w, h, 0))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    // Passing the mask down is a one-time copy: a child added later keeps the mask it had.
    cameraMask_ = mask;
    if (applyChildren) {
        for (Node* child : children_) {
            child->setCameraMask(mask, true);
        }
    }
}

// --- Life cycle --------------------------------------------------------------------------------

void Node::onEnter() {
    // Running is set before the children enter, so that a child added by a sibling's onEnter
    // enters through addChild and is not missed.
    running_ = true;
    // Until the transition ends, a child added to this node gets onEnter alone; the finishing call
    // comes with the rest of the children.
    transitionFinished_ = false;
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        // A sibling's onEnter may have removed this child, or it may have entered already through
        // insertChild. The check prevents entering a detached node or entering twice.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
    // Whatever was scheduled before the node ran was added paused, and starts from here. The
    // children have been resumed by now, each in its own onEnter.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the copy is taken, so a child added by one of these hooks gets the call from
    // insertChild, is absent from the copy, and hears of it once.
    transitionFinished_ = true;
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        if (child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    transitionFinished_ = false;
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        if (child->parent_ == this && child->running_) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Pausing and clearing running_ come before the children exit, so a child added by one of
    // their hooks is not entered into a node that is leaving.
    pause();
    running_ = false;
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // Unlike onExit, which only pauses, this drops the work for good: a node cleaned up and added
    // again has to schedule it anew. Descendants are handled by the recursion below, including a
    // child that a sibling's cleanup has just removed.
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher().removeEventListenersForTarget(this, false);
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        child->cleanup();
    }
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // The parent's bits are kept and the node's own added, so one moved ancestor marks its whole
    // subtree as moved, even where no other node changed.
    uint32_t flags = parentFlags;
    if (transformDirty_) {
        flags |= FLAGS_TRANSFORM_DIRTY;
    }
    if (contentSizeDirty_) {
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    }
    // Kept while the parent hands down the very matrix it was made from: every camera pass
    // after the first, and any frame in which nothing above moved. Keyed by the matrix itself,
    // so reparenting, another root transform or a subtree shown again cannot leave it stale.
    if (modelViewStale_ || !sameBits(parentTransform, modelViewParent_)) {
        modelViewTransform_ = parentTransform * getNodeToParentTransform();
        modelViewParent_ = parentTransform;
        modelViewStale_ = false;
    }
    // Cleared even if the matrix was reused. With two camera passes in a frame, a node's own
    // change is therefore reported in the first pass only.
    transformDirty_ = false;
    contentSizeDirty_ = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) {
        return;
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    // Without a renderer the camera is not consulted, and draw is called on each visible node
    // reached. A node the camera does not see still has its children visited, since their masks
    // may differ.
    const bool seen = renderer == nullptr ||
                      (cameraMask_ & Director::getInstance()->getVisitingCameraFlag()) != 0;
    // Indices rather than iterators: a draw hook may add children, never safely remove them.
    size_t i = 0;
    // Relies on children_ being sorted: the loop stops at the first z-order that is not negative,
    // and the one after draw continues from the same index. Children at -1, 0 and 2 give the order
    // -1, this node, 0, 2.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, modelViewTransform_, flags);
    }
    if (seen) {
        draw(renderer, modelViewTransform_, flags);
    }
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, modelViewTransform_, flags);
    }
}

void Node::forEachInDrawOrder(const std::function<void(Node*)>& visitor) {
    if (!visible_) {
        return;
    }
    // Uses the same split as visit so that both orders agree, but ignores camera masks and leaves
    // the matrices and dirty flags alone.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->forEachInDrawOrder(visitor);
    }
    visitor(this);
    for (; i < children_.size(); ++i) {
        children_[i]->forEachInDrawOrder(visitor);
    }
}

// --- Scheduling --------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // A node that is not running registers its update as paused, and onEnter then resumes it.
    // `this` is captured unretained, so scheduling does not keep the node alive; keepAlive holds
    // it only during the call, in case update drops the last other reference.
    scheduler().scheduleUpdate(this, priority, !running_, [this](float dt) {
        const RefPtr<Node> keepAlive(this);
        update(dt);
    });
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    // Checked here because the lambda below is never empty itself: the scheduler could not tell,
    // and calling an empty std::function throws.
    if (!callback) {
        log("ERROR Node: schedule of an empty callback \"%s\"", key.c_str());
        return;
    }
    // The key is registered together with this node, so two nodes can use the same key without
    // replacing each other's callbacks.
    scheduler().schedule(
        [this, callback = std::move(callback)](float dt) {
            const RefPtr<Node> keepAlive(this);
            callback(dt);
        },
        this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means no calls after the first.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

// --- Actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        log("ERROR Node: runAction of a null action");
        return nullptr;
    }
    // On a node that is not running the action is added paused, so it can be started before the
    // node joins a scene and begins when onEnter resumes it.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The action alone says what to remove; this node is not passed on, unlike in the calls by
    // tag.
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::pause() {
    // All three services have to be paused together, and resume must mirror the list, or one kind
    // of work would run on in a node that has left the scene.
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    eventDispatcher().pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    // onEnter calls this whatever came before, so a node paused by hand while out of the scene is
    // resumed when it next enters.
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    eventDispatcher().resumeEventListenersForTarget(this, false);
}

} // namespace engine

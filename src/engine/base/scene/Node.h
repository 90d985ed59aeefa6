#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/math/Color3B.h"
#include "engine/base/math/Mat4.h"
#include "engine/base/math/Rect.h"
#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"
#include "engine/base/objects/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

/// A node of the scene graph: a transform, a look (visibility, opacity, colour), children, and
/// the per-node services of the Director (scheduled updates, actions, event listeners).
///
/// Drawing: the renderer (engine/render) walks the tree once per camera with
/// visit(renderer, parentTransform, flags); each visible node that the visiting camera sees (its
/// camera mask has the camera's flag, Director::getVisitingCameraFlag) gets draw(renderer,
/// transform, flags), which drawing nodes override to queue render commands. This class draws
/// nothing itself.
///
/// Transform: position (x, y, z), Euler rotation, scale and anchor make the node-to-parent
/// matrix T(position) * Rz * Ry * Rx * S * T(-anchor * content size). Rotations are in degrees:
/// about x and y counter-clockwise looking down the axis, about z clockwise (the 2-D angle).
///
/// Ownership: a parent retains its children. A removed child is released at the end of the
/// frame (through the autorelease pool), so a pointer taken from the tree stays valid until then
/// even if the node is removed meanwhile. A node's scheduled callbacks, actions and listeners
/// are dropped by cleanup() (which removeChild does by default) and always when it is destroyed.
///
/// Running: a node is running while it is in the tree of the running scene. onEnter() resumes
/// its updates, actions and listeners; onExit() pauses them. A node that is not running keeps
/// what is scheduled on it paused.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    /// The camera flag of the default camera.
    static constexpr unsigned short DEFAULT_CAMERA_MASK = 1;
    /// Bits of the `flags` handed down the drawing walk.
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;
    static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 1u << 1;
    static constexpr uint32_t FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY;

    static Node* create();
    Node();
    /// A subclass whose init takes arguments should say `using Node::init;` so as not to hide
    /// this one.
    virtual bool init() { return true; }

    // --- Tree --------------------------------------------------------------------------------

    /// Adds a child at local z-order 0 / the given z-order, keeping its tag and name. A null
    /// child, a child that already has a parent, or one that would make a cycle is refused
    /// with a log line.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    /// Adds a child and sets its tag / its name.
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    /// Removes a child of this node (others are ignored). If this node is running the child
    /// exits; with cleanup its actions, scheduled callbacks and listeners are dropped.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    /// A copy of the children in drawing order (local z-order, then order of addition), so that
    /// the tree may change while the caller walks it.
    std::vector<Node*> getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    /// The first child with the tag / name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// The scene at the root of this node's tree, or null when the root is not a scene.
    Scene* getScene() const;

    /// Moves a child among its siblings: it goes after every sibling of the same z-order.
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    /// Drawing (and touch) order across the whole scene: higher is drawn later, in front.
    virtual void setGlobalZOrder(float globalZOrder) { globalZOrder_ = globalZOrder; }
    float getGlobalZOrder() const { return globalZOrder_; }

    // --- Transform and look --------------------------------------------------------------------

    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setPositionZ(float z);
    float getPositionZ() const { return positionZ_; }
    void setPosition3D(const Vec3& position);
    Vec3 getPosition3D() const { return {position_.x, position_.y, positionZ_}; }

    /// The 2-D angle in degrees, clockwise. It is the z component of the 3-D rotation.
    void setRotation(float degrees);
    float getRotation() const { return rotation3D_.z; }
    /// Euler angles in degrees about x, y and z.
    virtual void setRotation3D(const Vec3& degrees);
    const Vec3& getRotation3D() const { return rotation3D_; }

    /// Sets x, y and z scale alike.
    void setScale(float scale) { setScale3D(Vec3(scale, scale, scale)); }
    void setScale(float scaleX, float scaleY) { setScale3D(Vec3(scaleX, scaleY, scale_.z)); }
    void setScaleX(float scaleX) { setScale3D(Vec3(scaleX, scale_.y, scale_.z)); }
    void setScaleY(float scaleY) { setScale3D(Vec3(scale_.x, scaleY, scale_.z)); }
    void setScaleZ(float scaleZ) { setScale3D(Vec3(scale_.x, scale_.y, scaleZ)); }
    virtual void setScale3D(const Vec3& scale);
    /// The x scale (the uniform scale when x and y agree).
    float getScale() const { return scale_.x; }
    float getScaleX() const { return scale_.x; }
    float getScaleY() const { return scale_.y; }
    float getScaleZ() const { return scale_.z; }
    const Vec3& getScale3D() const { return scale_; }

    /// The point of the content, in fractions of the content size, that sits at the position.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    /// Showing a node marks its transform dirty: while hidden its subtree was not walked.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    /// Own opacity, 0..255. The displayed opacity is the own one scaled by the parent's
    /// displayed opacity when the parent cascades its opacity.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// Own colour (a tint; white is neutral), cascaded like the opacity.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- Transforms ------------------------------------------------------------------------------

    /// From this node's content space to its parent's.
    const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    /// From this node's content space to the space of the root of its tree (the scene).
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    /// A world point (z = 0) in this node's content space, and back. The AR forms measure from
    /// the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The touch's location (design points, the scene's space) in this node's content space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// The content rectangle transformed into the parent's space (the box around it when the
    /// node is rotated).
    virtual Rect getBoundingBox() const;

    /// Which cameras draw this node (a bit per camera flag).
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return cameraMask_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Untyped data of the owner; the node never touches it.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- Life cycle ----------------------------------------------------------------------------

    /// Called when the node joins the running scene (its parent enters, or it is added to a
    /// running parent); enters the children and resumes the node. Overrides must call it.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    /// The reverse of onEnter: pauses the node and exits the children. Overrides must call it.
    virtual void onExit();
    /// Drops the actions, scheduled callbacks and scene-graph listeners of this node and of
    /// every descendant.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    /// The drawing walk: computes this node's world transform (parentTransform * node-to-parent),
    /// visits the children of negative z, calls draw() when the visiting camera sees this node,
    /// then visits the other children. Invisible subtrees are skipped. `renderer` may be null
    /// (a walk without drawing); draw hooks then queue nothing.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    /// visit(nullptr, identity, 0): the drawing order without a renderer.
    void visit() { visit(nullptr, Mat4::IDENTITY, 0); }
    /// The drawing hook; does nothing here. `transform` is the node's model-to-world matrix;
    /// `flags` has FLAGS_TRANSFORM_DIRTY when it changed since the previous walk.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
        (void)renderer;
        (void)transform;
        (void)flags;
    }
    /// Calls the visitor on each visible node of this subtree in drawing order, without drawing.
    /// The visitor must not change the tree.
    virtual void forEachInDrawOrder(const std::function<void(Node*)>& visitor);

    // --- Scheduling ----------------------------------------------------------------------------

    /// Calls update(dt) every frame (time-scaled dt), lower priorities first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    /// Calls the callback every frame / every interval seconds, `repeat` times after the first
    /// call (forever by default), the first time after `delay` (or after one interval when the
    /// delay is 0). Scheduling a key again replaces it.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    /// Calls the callback once, after `delay` seconds of scaled time.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Drops the per-frame update and every keyed callback of this node.
    void unscheduleAllCallbacks();

    // --- Actions -------------------------------------------------------------------------------

    /// Starts the action on this node and returns it (null is ignored and returned).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    /// Pauses / resumes this node's actions, scheduled callbacks and scene-graph listeners (not
    /// its children's).
    virtual void pause();
    virtual void resume();

protected:
    ~Node() override;

    /// Set by every transform setter and cleared by the drawing walk, which then hands
    /// FLAGS_TRANSFORM_DIRTY down to the subtree.
    bool isTransformDirty() const { return transformDirty_; }
    void setTransformDirty(bool dirty) { transformDirty_ = dirty; }
    /// Combines the parent's flags with this node's own dirty state and clears the latter.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    /// The world transform computed by the latest drawing walk.
    const Mat4& getModelViewTransform() const { return modelViewTransform_; }
    /// Applies the displayed opacity and colour; renderer nodes override it.
    virtual void updateColor() {}
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    /// The children in drawing order, for subclasses that walk them every frame.
    const std::vector<Node*>& childrenInOrder() const { return children_; }

private:
    void insertChild(Node* child, int localZOrder);
    bool isAncestorOrSelf(const Node* node) const;
    uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;

    Vec2 position_;
    float positionZ_ = 0.0f;
    Vec3 rotation3D_;
    Vec3 scale_{1.0f, 1.0f, 1.0f};
    Vec2 anchorPoint_;
    Size contentSize_;
    bool visible_ = true;
    bool transformDirty_ = true;
    bool contentSizeDirty_ = true;
    mutable bool localTransformDirty_ = true;
    // Set with the local transform's dirty flag; the world transform then needs a new product.
    bool modelViewStale_ = true;
    mutable Mat4 localTransform_;
    Mat4 modelViewTransform_;
    // The parent's world transform that modelViewTransform_ was made from.
    Mat4 modelViewParent_;

    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    unsigned short cameraMask_ = DEFAULT_CAMERA_MASK;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;

    bool running_ = false;
    bool transitionFinished_ = false;
};

} // namespace engine

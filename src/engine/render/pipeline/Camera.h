#pragma once

#include <cstdint>

#include "engine/base/math/Mat4.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/AABB.h"
#include "engine/render/pipeline/CameraFlag.h"

namespace engine {

/// A camera node: it draws the nodes of its scene whose camera mask has its flag. Its view is
/// the inverse of its node-to-world transform: it looks along its own -z with +y up (turn it
/// with setRotation3D or lookAt).
///
/// Every frame each camera in the running scene draws in turn, ordered by depth (lower first),
/// cameras of equal depth in the order they entered the scene; the scene's default camera
/// (flag DEFAULT, the Director's projection over the visible design area) draws after every
/// other camera of its depth (0), so the 2-D interface is in front of the world. Every camera
/// after the first starts with a cleared depth buffer.
///
/// Perspective: a symmetric frustum. Orthographic(zoomX, zoomY): the box from the camera's
/// position to (zoomX, zoomY) along its x and y, so a child at (0, 0) of that size fills it.
class Camera : public Node {
public:
    enum class Type { PERSPECTIVE, ORTHOGRAPHIC };

    /// A perspective camera of 60 degrees with the aspect of the visible area.
    static Camera* create();
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane,
                                     float farPlane);
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    using Node::init;
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    Type getType() const { return type_; }
    void setCameraFlag(CameraFlag flag) { flag_ = flag; }
    CameraFlag getCameraFlag() const { return flag_; }
    void setDepth(int8_t depth) { depth_ = depth; }
    int8_t getDepth() const { return depth_; }

    float getFOV() const { return fieldOfView_; }
    float getAspectRatio() const { return aspectRatio_; }
    float getNearPlane() const { return nearPlane_; }
    float getFarPlane() const { return farPlane_; }

    const Mat4& getProjectionMatrix() const { return projection_; }
    /// Replaces the projection (the default camera, render textures).
    void setProjectionMatrix(const Mat4& projection) { projection_ = projection; }
    Mat4 getViewMatrix() const { return getNodeToWorldTransform().inverse(); }
    Mat4 getViewProjectionMatrix() const { return projection_ * getViewMatrix(); }

    /// Turns the camera (about x and y) so that it looks at the world point.
    void lookAt(const Vec3& target);
    /// Whether any of the box (world coordinates) is inside the view.
    bool isVisibleInFrustum(const AABB& box) const;
    /// A world point in design coordinates of the visible area (as touches come), y up.
    Vec2 project(const Vec3& worldPosition) const;

    void onEnter() override;
    void onExit() override;

protected:
    Camera() = default;
    ~Camera() override;

private:
    Type type_ = Type::PERSPECTIVE;
    CameraFlag flag_ = CameraFlag::DEFAULT;
    int8_t depth_ = 0;
    float fieldOfView_ = 60.0f;
    float aspectRatio_ = 1.0f;
    float nearPlane_ = 1.0f;
    float farPlane_ = 1000.0f;
    Mat4 projection_;
};

} // namespace engine

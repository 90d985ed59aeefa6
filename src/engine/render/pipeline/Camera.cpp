/*
 * Sets up the two kinds of projection, aims the camera and maps world points to the visible design
 * area. Each factory hands a new camera to its init function, which checks the numbers before
 * storing them. The view is not kept here: culling and projecting ask for the view-projection
 * matrix when called, so they follow the node as it moves. Entering a scene puts the camera on the
 * renderer's list, and leaving takes it off.
 */
#include "engine/render/pipeline/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/render/pipeline/Frustum.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {

Camera* Camera::create() {
    const Size visible = Director::getInstance()->getVisibleSize();
    return createPerspective(60.0f, visible.width / visible.height, 1.0f, 1000.0f);
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane,
                                  float farPlane) {
    return createObjectWith(new Camera(), [&](Camera& camera) {
        return camera.initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
    });
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return createObjectWith(new Camera(), [&](Camera& camera) {
        return camera.initOrthographic(zoomX, zoomY, nearPlane, farPlane);
    });
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane,
                             float farPlane) {
    // Written as a negated "and" so that NaN is refused too: a comparison with NaN is false.
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f && aspectRatio > 0.0f && nearPlane > 0.0f &&
          farPlane > nearPlane)) {
        log("ERROR Camera: perspective %g, %g, %g..%g refused", fieldOfView, aspectRatio, nearPlane,
            farPlane);
        return false;
    }
    type_ = Type::PERSPECTIVE;
    fieldOfView_ = fieldOfView;
    aspectRatio_ = aspectRatio;
    nearPlane_ = nearPlane;
    farPlane_ = farPlane;
    projection_ = Mat4::perspective(fieldOfView, aspectRatio, nearPlane, farPlane);
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    // Unlike in a perspective, the near plane may be zero or negative; only equal planes are
    // refused, as the depth range would be zero.
    if (!(zoomX > 0.0f && zoomY > 0.0f && farPlane != nearPlane)) {
        log("ERROR Camera: orthographic %gx%g, %g..%g refused", zoomX, zoomY, nearPlane, farPlane);
        return false;
    }
    type_ = Type::ORTHOGRAPHIC;
    aspectRatio_ = zoomX / zoomY;
    nearPlane_ = nearPlane;
    farPlane_ = farPlane;
    projection_ = Mat4::orthographic(0.0f, zoomX, 0.0f, zoomY, nearPlane, farPlane);
    return true;
}

Camera::~Camera() {
    Renderer::getInstance()->unregisterCamera(this);
}

void Camera::lookAt(const Vec3& target) {
    const Vec3 eye = getPosition3D();
    const Vec3 d = target - eye;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // With the target at the eye there is no direction to turn to, and the division below would
    // give NaN.
    if (length == 0.0f) {
        return;
    }
    // The node's rotation applies x first, then y: forward (0, 0, -1) becomes
    // (-sin(yaw) cos(pitch), sin(pitch), -cos(yaw) cos(pitch)).
    constexpr float toDegrees = 180.0f / 3.14159265358979f;
    // Rounding can push the quotient just past 1, where asin gives NaN.
    const float pitch = std::asin(std::clamp(d.y / length, -1.0f, 1.0f));
    // Target (-1, 0, 0) seen from the origin gives atan2(1, 0), a yaw of 90 degrees.
    const float yaw = std::atan2(-d.x, -d.z);
    setRotation3D(Vec3(pitch * toDegrees, yaw * toDegrees, 0.0f));
}

bool Camera::isVisibleInFrustum(const AABB& box) const {
    return Frustum(getViewProjectionMatrix()).intersects(box);
}

Vec2 Camera::project(const Vec3& worldPosition) const {
    const Vec3 ndc = getViewProjectionMatrix().transformPoint(worldPosition);
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    // Maps -1..1 onto the visible area: x = 0 with a width of 800 and origin 0 gives 400.
    return {origin.x + (ndc.x + 1.0f) / 2.0f * visible.width,
            origin.y + (ndc.y + 1.0f) / 2.0f * visible.height};
}

void Camera::onEnter() {
    Node::onEnter();
    Renderer::getInstance()->registerCamera(this);
}

void Camera::onExit() {
    Renderer::getInstance()->unregisterCamera(this);
    Node::onExit();
}

} // namespace engine

#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/base/math/Mat4.h"
#include "engine/base/math/Rect.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/SceneRenderer.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/render/device/RenderStats.h"
#include "engine/render/pipeline/AABB.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/pipeline/Frustum.h"
#include "engine/render/pipeline/Vertex.h"

namespace engine {

class Camera;
class CustomCommand;
class DeviceResource;
class GLProgramState;
class Image;
class Node;
class RenderCommand;
class Scene;
class Texture2D;
class TrianglesCommand;

/// Draws the running scene every frame, camera by camera (see Camera for the order), through
/// the RenderDevice. A camera pass walks the tree (Node::visit), collects the commands that
/// draw() queues, sorts them (RenderCommand) and runs them at once, batching consecutive
/// triangles commands of one material into one draw call. A running TransitionFade is drawn
/// as the scene it shows with its colour over it at its overlay opacity.
///
/// Frame target: the device's default target, the whole of it. Its size should be the
/// Director's frame size (the platform keeps them equal); the cover-and-crop policy is applied
/// by the default camera, which shows exactly the visible design area.
///
/// The device: a RecordingDevice until the platform installs another with setDevice. Every
/// DeviceResource is then made again on the new device, as after recreateContext(), which
/// handles a lost context: resources rebuild, then the custom event
/// EVENT_RENDERER_RECREATED ("event_renderer_recreated") goes out.
///
/// Main thread only.
class Renderer : public SceneRenderer {
public:
    static constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";

    /// The game's renderer, created on first use (installed as the Director's scene renderer)
    /// and never destroyed.
    static Renderer* getInstance();

    RenderDevice* getDevice() const { return device_.get(); }
    /// Takes the device; everything registered is made again on it (no event is sent).
    void setDevice(std::unique_ptr<RenderDevice> device);
    /// The context was lost and a new one is current (or a test forces it): the device forgets
    /// its handles, every resource is made again, then EVENT_RENDERER_RECREATED is dispatched.
    void recreateContext();
    int getMaxTextureSize() const;

    // --- Drawing --------------------------------------------------------------------------------

    void renderScene(Scene* scene) override;
    /// One camera pass over `root` into the bound target: walks the tree for the camera, sorts
    /// and runs the commands. `rootTransform` places the root. Depth (and stencil), when asked
    /// to be cleared, is cleared before the pass's first draw that may test it, or not at all.
    void renderCameraPass(Node* root, Camera* camera, const Mat4& rootTransform = Mat4::IDENTITY,
                          bool clearDepth = false);
    /// Queues a command in the current pass; outside a pass it is ignored (logged once).
    void addCommand(RenderCommand* command);

    /// The camera whose pass is running, or null.
    Camera* getVisitingCamera() const;
    /// The matrices of the running pass (identity outside one).
    const Mat4& getViewMatrix() const;
    const Mat4& getProjectionMatrix() const;
    /// Whether a node's content rectangle (size at the transform) can be seen by the camera of
    /// the running pass; always true outside a pass.
    bool checkVisibility(const Mat4& transform, float width, float height) const;
    /// Whether a box in world space can be seen by the camera of the running pass; always true
    /// outside a pass.
    bool checkVisibility(const AABB& worldBox) const;

    /// Clips the following draws of the pass to a rectangle of a node's content space (its
    /// model transform given), intersected with any clipping already in force; pop restores
    /// it. For ClippingRectangleNode's commands.
    void pushClippingRectangle(const Mat4& transform, const Rect& rect);
    void popClippingRectangle();

    /// The size in pixels of the target being drawn into (the default target during a frame;
    /// a RenderTexture sets its own between begin and end). 0 means the default target.
    void setTargetSize(int width, int height) {
        targetWidth_ = width;
        targetHeight_ = height;
    }

    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }
    /// The scene's default camera (reconfigured each frame).
    Camera* getDefaultCamera() const { return defaultCamera_.get(); }
    /// A 1 x 1 opaque white texture, for untextured geometry in textured batches.
    Texture2D* getWhiteTexture();
    /// The shared state of the standard position-texture-colour program.
    GLProgramState* getDefaultProgramState();

    /// The whole default target as it is now (after a frame: the frame), top row first.
    bool captureFrame(Image& image);
    /// Statistics of the last renderScene.
    const RenderStats& getLastFrameStats() const { return lastStats_; }

    // --- Registries -----------------------------------------------------------------------------

    void registerResource(DeviceResource* resource);
    void unregisterResource(DeviceResource* resource);
    /// Cameras in a running scene (Camera::onEnter / onExit).
    void registerCamera(Camera* camera);
    void unregisterCamera(Camera* camera);

private:
    struct Pass {
        Camera* camera = nullptr;
        unsigned short cameraFlag = 1;
        Mat4 view;
        Mat4 projection;
        Mat4 viewProjection;
        Frustum frustum;
        std::vector<RenderCommand*> commands;
        // negative z, opaque 3-D, transparent 3-D, zero, positive z
        std::vector<RenderCommand*> groups[5];
        // Depth (and stencil) to be cleared before the pass's first draw that may use them: a
        // pass of 2-D commands only, the usual case, never clears them.
        bool depthClearPending = false;
    };
    // Frames take sets of batch buffers by turns: two, as GLDevice keeps two frames in flight.
    static constexpr size_t BATCH_BUFFER_SETS = 2;
    struct BatchBuffers {
        RenderDevice::Handle vertices = 0;
        RenderDevice::Handle indices = 0;
        size_t vertexCapacity = 0;
        size_t indexCapacity = 0;
    };

    Renderer();
    /// A pass from the pool (storage is reused from frame to frame: no allocation once warm).
    Pass& pushPass(Camera* camera);
    void popPass() { passes_.pop_back(); }
    void configureDefaultCamera();
    void runCommands(Pass& pass);
    void runGroup(const std::vector<RenderCommand*>& group, int depthMode);
    void applyDepthMode(int depthMode);
    /// Clears depth if the running pass still owes it; true when it did.
    bool clearPendingDepth();
    void dropBatchBuffers();
    void batchTriangles(const TrianglesCommand& command);
    void flushBatch();
    BatchBuffers& nextBatchBuffers();
    void drawOverlay(uint8_t opacity, const Color4F& colour);

    std::unique_ptr<RenderDevice> device_;
    // In registration order: a resource made after another may depend on it.
    std::vector<DeviceResource*> resources_;
    std::vector<Camera*> cameras_;
    RefPtr<Camera> defaultCamera_;
    RefPtr<Texture2D> whiteTexture_;
    std::deque<Pass> passStorage_;
    std::vector<Pass*> passes_;
    Color4F clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    RenderStats stats_;
    RenderStats lastStats_;
    bool warnedNoPass_ = false;
    // Scissor boxes in target pixels: x, y, width, height.
    struct Box {
        int x, y, width, height;
    };
    std::vector<Box> clipping_;
    int targetWidth_ = 0;
    int targetHeight_ = 0;

    // The batch being filled: world-space vertices of consecutive triangles commands. The
    // vectors only grow; the counts say how much of them the batch holds.
    const TrianglesCommand* batchFirst_ = nullptr;
    std::vector<Vertex> batchVertices_;
    std::vector<uint16_t> batchIndices_;
    size_t batchVertexCount_ = 0;
    size_t batchIndexCount_ = 0;
    // Each batch of a frame is uploaded into buffers of its own, none of them read by the frame
    // before: overwriting a buffer that a queued draw still reads makes a driver wait for that
    // draw (Mesa's software renderer draws everything queued so far, then uploads).
    std::vector<BatchBuffers> batchBuffers_[BATCH_BUFFER_SETS];
    size_t batchBufferSet_ = 0;
    size_t batchBuffersUsed_ = 0;
};

} // namespace engine

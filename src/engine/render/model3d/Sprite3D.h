#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/render/model3d/ModelData.h"
#include "engine/render/model3d/NodePose.h"
#include "engine/render/pipeline/AABB.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

/// A 3-D model node: the meshes of a glTF binary model (GltfLoader), posed by its node tree
/// and by Animate3D, textured with the model's pictures or one override texture, lit by a
/// fixed light (from the upper left, in front) with the node's colour and opacity as a tint.
/// The model's vertex colours multiply into its pictures; skinned meshes are bent by their
/// joints on the CPU, at every new pose.
///
/// Drawing: each mesh part is a triangles command, so models sharing a texture batch into one
/// draw call. By default a model of global z 0 draws in the renderer's 3-D group, depth tested.
/// In the 2-D queue (setForce2DQueue, or a global z other than 0) it draws in z and tree order
/// among 2-D nodes, without a depth buffer: its triangles are then sorted far to near every
/// frame, which is exact for convex parts. With face culling on (setCullFaceEnabled), faces
/// turned away from the camera (counter-clockwise is the front, as in glTF) are left out.
///
/// Size: the content size stays 0 x 0 (the model is placed by its own origin, whatever the
/// anchor); getBoundingBox() is the posed model's box in the parent's space, and getAABB() in
/// the world.
class Sprite3D : public Node {
public:
    /// From a model file found through the search paths; null (logged) when it cannot be
    /// loaded.
    static Sprite3D* create(const std::string& modelFile);
    static Sprite3D* create(const std::string& modelFile, const std::string& textureFile);
    static Sprite3D* createWithModel(std::shared_ptr<const ModelData> model);

    using Node::init;
    bool initWithModel(std::shared_ptr<const ModelData> model);

    /// Draws every part with this texture instead of the model's pictures; an empty name or a
    /// null texture goes back to the model's own. A file that cannot be loaded is logged and
    /// changes nothing.
    void setTexture(const std::string& textureFile);
    void setTexture(Texture2D* texture);
    /// The override texture, or null.
    Texture2D* getTexture() const { return overrideTexture_.get(); }

    void setCullFaceEnabled(bool enabled) { cullFace_ = enabled; }
    bool isCullFaceEnabled() const { return cullFace_; }
    void setCullFace(RenderDevice::CullFace face) { culledFace_ = face; }
    void setForce2DQueue(bool force) { force2DQueue_ = force; }
    bool isForce2DQueue() const { return force2DQueue_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    const std::shared_ptr<const ModelData>& getModel() const { return model_; }
    /// Replaces the pose of the model's nodes (one entry per node; Animate3D calls it).
    void setPose(const std::vector<NodePose>& pose);
    const std::vector<NodePose>& getPose() const { return pose_; }

    /// The posed model's box in the world / the parent's space.
    AABB getAABB() const;
    Rect getBoundingBox() const override;

    /// Triangles queued by the last draw (after culling), for tests.
    size_t getDrawnTriangleCount() const { return drawnTriangles_; }
    /// The indices the last draw queued for one mesh part, in drawing order (tests).
    const std::vector<uint16_t>& getDrawnIndices(size_t part) const { return parts_[part].drawn; }
    size_t getPartCount() const { return parts_.size(); }
    /// The lit vertices of one mesh part as last drawn (tests).
    const std::vector<Vertex>& getPartVertices(size_t part) const { return parts_[part].vertices; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite3D() = default;
    ~Sprite3D() override = default;

private:
    // What a triangle's culling and sorting need of its posed corners a, b and c.
    struct Face {
        Vec3 normal; // (b - a) x (c - a)
        Vec3 sum;    // a + b + c
    };
    // What the colours of a part were last worked out from.
    struct LightKey {
        Vec3 towardsLight;
        Color3B tint;
        uint8_t opacity = 0;
        bool translucent = false;
        bool valid = false;
    };
    // What the triangles of a part were last chosen for.
    struct ChoiceKey {
        Mat4 modelView;
        bool sort = false;
        bool cull = false;
        bool keepFront = false;
        bool orthographic = false;
        bool valid = false;
    };
    // Where the camera is, in model space, for culling: the same for every part of one draw.
    struct Eye {
        Vec3 position; // a point, or the direction towards the eye when orthographic
        bool keepFront = true;
    };

    // One primitive of one model node, in model space as posed.
    struct Part {
        int node = 0;
        int mesh = 0;
        int primitive = 0;
        RefPtr<Texture2D> texture;
        Color4B baseColor;
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<uint16_t> drawn;
        std::vector<std::pair<float, int>> order;
        std::vector<Face> faces;
        LightKey lit;
        ChoiceKey chosen;
        TrianglesCommand command;
    };

    void buildParts();
    void bakePose();
    void placeVertex(Part& part, size_t v, const Mat4& m);
    // Lights and colours the part's vertices; true when any of them is see-through.
    bool light(Part& part, const Mat4& transform);
    void chooseTriangles(Part& part, const Mat4& modelView, bool sort, const Eye* eye,
                         bool orthographic);
    // The posed model's box in the world for a transform, kept while neither changes.
    const AABB& worldBox(const Mat4& transform);

    std::shared_ptr<const ModelData> model_;
    std::vector<NodePose> pose_;
    std::vector<Part> parts_;
    AABB localBox_;
    AABB worldBox_;
    Mat4 worldBoxTransform_;
    bool worldBoxValid_ = false;
    RefPtr<Texture2D> overrideTexture_;
    bool cullFace_ = false;
    RenderDevice::CullFace culledFace_ = RenderDevice::CullFace::BACK;
    bool force2DQueue_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    size_t drawnTriangles_ = 0;
};

} // namespace engine

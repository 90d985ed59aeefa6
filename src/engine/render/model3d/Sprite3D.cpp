/*
 * Turns a loaded model into parts that can be queued for drawing, and keeps their baked data in
 * step with pose, light and camera. initWithModel runs buildParts once for what no pose changes,
 * then bakePose, which setPose repeats for each new pose. bakePose writes model-space positions,
 * normals, faces and the local box, and marks the cached colours, triangle choices and world box
 * as stale. draw tests visibility, then for each part brings colours and triangles up to date and
 * queues a command pointing into that part's own vectors.
 */
#include "engine/render/model3d/Sprite3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/model3d/Animation3D.h"
#include "engine/render/model3d/GltfLoader.h"
#include "engine/render/model3d/Skinning.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/TextureCache.h"

namespace engine {
namespace {

// Parts use 16-bit indices: with 65535 vertices the highest index is 65534, which still fits in a
// uint16_t.
constexpr size_t MAX_PART_VERTICES = 65535;
// Towards the light: up, to the left and in front of the scene.
const Vec3 kLight = [] {
    const Vec3 v(-0.35f, 0.6f, 0.72f);
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Unit length makes the dot product with a unit normal a plain cosine, as light() expects.
    return v * (1.0f / length);
}();
// The two add up to 1: a vertex facing the light keeps its full colour, and one turned away from
// it keeps 0.55 of it.
constexpr float AMBIENT = 0.55f;
constexpr float DIFFUSE = 0.45f;

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A vector of zero length gives a default Vec3 instead of a division by zero.
Vec3 normalize(const Vec3& v) {
    const float length = std::sqrt(dot(v, v));
    return length > 0.0f ? v * (1.0f / length) : Vec3();
}
// Determinant of the upper-left 3 x 3 of a column-major matrix; the translation plays no part.
// draw() needs only its sign: a scale of (-1, 1, 1) gives -1, a mirroring.
float determinant3(const Mat4& m) {
    return m.m[0] * (m.m[5] * m.m[10] - m.m[9] * m.m[6]) -
           m.m[4] * (m.m[1] * m.m[10] - m.m[9] * m.m[2]) +
           m.m[8] * (m.m[1] * m.m[6] - m.m[5] * m.m[2]);
}

// Pictures of a model become textures once and are shared by every node drawing that model,
// so models of one kind batch. Models come from GltfLoader's cache and live as long.
Texture2D* modelTexture(const std::shared_ptr<const ModelData>& model, int image) {
    struct Entry {
        // Holding the model keeps its address taken, so the raw pointer used as the map key can't
        // come to mean another model.
        std::shared_ptr<const ModelData> model;
        std::vector<RefPtr<Texture2D>> textures;
        // Tells a picture that failed from one not yet decoded, as both have a null texture.
        std::vector<bool> tried;
    };
    // Never destroyed, like the texture cache: textures must not be released after the
    // rendering context is gone at exit.
    static auto& cache = *new std::map<const ModelData*, Entry>();
    // A material without a picture has a negative index; the null result makes draw() fall back to
    // the white texture.
    if (image < 0 || static_cast<size_t>(image) >= model->images.size()) {
        return nullptr;
    }
    Entry& entry = cache[model.get()];
    if (!entry.model) {
        entry.model = model;
        entry.textures.resize(model->images.size());
        entry.tried.resize(model->images.size(), false);
    }
    if (!entry.tried[image]) {
        // Set before decoding, so a broken picture is attempted once and later calls return null
        // at once.
        entry.tried[image] = true;
        const ModelData::Image& source = model->images[image];
        Image picture;
        if (picture.initWithImageData(source.encoded.data(), source.encoded.size(), "model picture",
                                      Renderer::getInstance()->getMaxTextureSize())) {
            auto* texture = new Texture2D();
            if (texture->initWithImage(picture)) {
                texture->generateMipmap();
                TextureParams params;
                params.minFilter = gl::LINEAR_MIPMAP_LINEAR;
                texture->setTexParameters(params);
                entry.textures[image] = RefPtr<Texture2D>(texture);
            }
            // Drops the reference that came with new. After success the cache entry still holds
            // its own; after a failed init this was the last one.
            texture->release();
        }
    }
    return entry.textures[image].get();
}

// Clamps, then cuts off the fraction: 127.9 becomes 127 and 300 becomes 255. Clamping comes first
// because converting a float outside the target's range is undefined. Callers do the scaling to
// 0..255.
uint8_t scaled(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// Equal bits, not equal values: cached lighting and culling are reused only for the very same
// input, so -0 and 0 (and NaNs) must not count as the same.
bool sameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}
bool sameBits(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

} // namespace

Sprite3D* Sprite3D::create(const std::string& modelFile) {
    std::shared_ptr<const ModelData> model = GltfLoader::cached(modelFile);
    if (!model) {
        log("Sprite3D: model '%s' cannot be loaded", modelFile.c_str());
        return nullptr;
    }
    return createWithModel(std::move(model));
}

Sprite3D* Sprite3D::create(const std::string& modelFile, const std::string& textureFile) {
    Sprite3D* sprite = create(modelFile);
    if (sprite != nullptr) {
        // A texture that can't be loaded doesn't fail the creation: the sprite is still returned,
        // with the model's own pictures.
        sprite->setTexture(textureFile);
    }
    return sprite;
}

Sprite3D* Sprite3D::createWithModel(std::shared_ptr<const ModelData> model) {
    return createObjectWith(
        new Sprite3D(), [&](Sprite3D& sprite) { return sprite.initWithModel(std::move(model)); });
}

bool Sprite3D::initWithModel(std::shared_ptr<const ModelData> model) {
    if (!model || !Node::init()) {
        return false;
    }
    model_ = std::move(model);
    // bakePose reads one pose entry per node, so the rest pose has to be in place before it runs.
    pose_ = Animation3D::restPose(*model_);
    buildParts();
    // Happens when no ordered node has a mesh with primitives, or when each primitive was over the
    // vertex limit.
    if (parts_.empty()) {
        log("Sprite3D: the model has nothing to draw");
        return false;
    }
    bakePose();
    return true;
}

// Makes one part per primitive per node, so a mesh used by two nodes gives two parts, each with
// its own vertices. Parts follow the model's node order, and getDrawnIndices() and
// getPartVertices() index into that list.
void Sprite3D::buildParts() {
    parts_.clear();
    for (int node : model_->order) {
        const int mesh = model_->nodes[node].mesh;
        if (mesh < 0) {
            continue;
        }
        const std::vector<ModelData::Primitive>& primitives = model_->meshes[mesh].primitives;
        for (size_t p = 0; p < primitives.size(); ++p) {
            const ModelData::Primitive& primitive = primitives[p];
            if (primitive.vertexCount() > MAX_PART_VERTICES) {
                log("Sprite3D: a part of %zu vertices is more than %zu; not drawn",
                    primitive.vertexCount(), MAX_PART_VERTICES);
                // Only this primitive is left out; the rest of the model is still built, and later
                // parts move up by one index.
                continue;
            }
            Part part;
            part.node = node;
            part.mesh = mesh;
            part.primitive = static_cast<int>(p);
            if (primitive.material >= 0) {
                const ModelData::Material& material = model_->materials[primitive.material];
                part.texture = RefPtr<Texture2D>(modelTexture(model_, material.image));
                part.baseColor = {
                    scaled(material.baseColor[0] * 255.0f), scaled(material.baseColor[1] * 255.0f),
                    scaled(material.baseColor[2] * 255.0f), scaled(material.baseColor[3] * 255.0f)};
            }
            const size_t count = primitive.vertexCount();
            part.vertices.resize(count);
            part.positions.resize(count);
            // An empty array marks a part without normals: placeVertex then skips them and light()
            // leaves the part unshaded.
            part.normals.resize(primitive.normals.empty() ? 0 : count);
            for (size_t v = 0; v < count; ++v) {
                // Texture coordinates don't depend on the pose, so they are written here once and
                // bakePose leaves them alone.
                if (!primitive.texCoords.empty()) {
                    part.vertices[v].texCoord = {primitive.texCoords[v * 2],
                                                 primitive.texCoords[v * 2 + 1]};
                }
            }
            // Narrowed to 16 bits without a check; the vertex limit above keeps this lossless as
            // long as each index is below the vertex count.
            part.indices.assign(primitive.indices.begin(), primitive.indices.end());
            parts_.push_back(std::move(part));
        }
    }
}

// Recomputes everything that depends on pose_. It visits every vertex and triangle, so it runs on
// a change of pose and not on every draw.
void Sprite3D::bakePose() {
    std::vector<Mat4> world(model_->nodes.size());
    for (int node : model_->order) {
        const int parent = model_->nodes[node].parent;
        const Mat4 local = pose_[node].toMat4();
        // Reads the parent's finished matrix, so model_->order must list parents before their
        // children.
        world[node] = parent >= 0 ? world[parent] * local : local;
    }
    // Emptied first, because placeVertex only ever grows the box.
    localBox_ = AABB();
    std::vector<Mat4> joints;
    for (Part& part : parts_) {
        const ModelData::Primitive& primitive =
            model_->meshes[part.mesh].primitives[part.primitive];
        const int skin = model_->nodes[part.node].skin;
        // A skinned part ignores its own node's transform: the joint matrices already lead from
        // the bound mesh into model space, and applying world[part.node] too would move it twice.
        if (skin >= 0 && !primitive.joints.empty()) {
            Skinning::jointMatrices(model_->skins[skin], world, joints);
            for (size_t v = 0; v < part.positions.size(); ++v) {
                placeVertex(part, v, Skinning::vertexMatrix(primitive, v, joints));
            }
        } else {
            for (size_t v = 0; v < part.positions.size(); ++v) {
                placeVertex(part, v, world[part.node]);
            }
        }
        part.faces.resize(part.indices.size() / 3);
        for (size_t t = 0; t < part.faces.size(); ++t) {
            const Vec3& a = part.positions[part.indices[t * 3]];
            const Vec3& b = part.positions[part.indices[t * 3 + 1]];
            const Vec3& c = part.positions[part.indices[t * 3 + 2]];
            // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) the normal is (0, 0, 1), pointing at
            // a viewer who sees the corners counter-clockwise, and the sum is (1, 1, 0). Neither
            // is scaled down, since culling uses only a sign and sorting only an order.
            part.faces[t] = {cross(b - a, c - a),
                             {a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z}};
        }
        // The keys of both caches don't include the pose, so a new pose must clear them by hand;
        // otherwise old colours and an old triangle choice would be reused.
        part.lit.valid = false;
        part.chosen.valid = false;
    }
    worldBoxValid_ = false;
}

// Writes the position twice: into positions for the culling and box work, and into vertices for
// the command. The box grows with it, so each vertex must pass through here once per pose.
void Sprite3D::placeVertex(Part& part, size_t v, const Mat4& m) {
    const ModelData::Primitive& primitive = model_->meshes[part.mesh].primitives[part.primitive];
    part.positions[v] =
        m.transformPoint({primitive.positions[v * 3], primitive.positions[v * 3 + 1],
                          primitive.positions[v * 3 + 2]});
    part.vertices[v].position = part.positions[v];
    localBox_.updateMinMax(part.positions[v]);
    if (!part.normals.empty()) {
        // The matrix may carry scale, and a blend of joint matrices may shorten vectors, so the
        // normal is brought back to unit length for lighting.
        part.normals[v] =
            normalize(m.transformVector({primitive.normals[v * 3], primitive.normals[v * 3 + 1],
                                         primitive.normals[v * 3 + 2]}));
    }
}

void Sprite3D::setPose(const std::vector<NodePose>& pose) {
    // bakePose indexes the pose by node number, so a list of another length is refused and the old
    // pose stays.
    if (pose.size() != pose_.size()) {
        log("Sprite3D: a pose of %zu nodes for a model of %zu ignored", pose.size(), pose_.size());
        return;
    }
    pose_ = pose;
    bakePose();
}

void Sprite3D::setTexture(const std::string& textureFile) {
    if (textureFile.empty()) {
        setTexture(static_cast<Texture2D*>(nullptr));
        return;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (texture == nullptr) {
        log("Sprite3D: texture '%s' cannot be loaded; the model keeps its own",
            textureFile.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite3D::setTexture(Texture2D* texture) {
    // Parts keep their own textures and draw() picks between the two each time, so a null here
    // restores the model's pictures with nothing to rebuild.
    overrideTexture_ = RefPtr<Texture2D>(texture);
}

AABB Sprite3D::getAABB() const {
    AABB box = localBox_;
    box.transform(getNodeToWorldTransform());
    return box;
}

Rect Sprite3D::getBoundingBox() const {
    AABB box = localBox_;
    // The z extent is dropped from the result, and a model without any placed vertex gives a
    // default Rect.
    box.transform(getNodeToParentTransform());
    if (box.isEmpty()) {
        return {};
    }
    return {box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y};
}

bool Sprite3D::light(Part& part, const Mat4& transform) {
    const Color3B& tint = getDisplayedColor();
    const uint8_t displayedOpacity = getDisplayedOpacity();
    const float opacity = displayedOpacity / 255.0f;
    const std::vector<float>& colors = model_->meshes[part.mesh].primitives[part.primitive].colors;
    // Stays at its default for a part without normals, so moving or turning such a part doesn't
    // make its colours stale.
    Vec3 towardsLight;
    if (!part.normals.empty()) {
        // The light is fixed in the world: turning it into model space once (by the transposed
        // transform) costs less than turning every normal into the world.
        const Mat4& m = transform;
        // Uses dot(M * n, light) = dot(n, transposed M * light). With a quarter turn about z the
        // columns are (0, 1, 0), (-1, 0, 0) and (0, 0, 1), so a light (x, y, z) becomes (y, -x, z)
        // in model space. Normalising takes out a uniform scale, so a bigger model isn't brighter.
        towardsLight = normalize(Vec3(dot({m.m[0], m.m[1], m.m[2]}, kLight),
                                      dot({m.m[4], m.m[5], m.m[6]}, kLight),
                                      dot({m.m[8], m.m[9], m.m[10]}, kLight)));
    }
    LightKey& key = part.lit;
    if (key.valid && sameBits(key.towardsLight, towardsLight) && key.tint == tint &&
        key.opacity == displayedOpacity) {
        // The vertices still hold the right colours; the translucency has to be remembered with
        // them because draw() needs it every time.
        return key.translucent;
    }
    // Kept as floats in 0..255 until the light is applied, to cut the fraction only once. A base
    // of 200 under a tint of 128 gives about 100.4, and in full shade 100.4 * 0.55 is stored as
    // 55.
    const float r = part.baseColor.r * tint.r / 255.0f;
    const float g = part.baseColor.g * tint.g / 255.0f;
    const float b = part.baseColor.b * tint.b / 255.0f;
    // An opacity of 255 divides to exactly 1, so an opaque base colour stays at 255 and the part
    // counts as opaque.
    const uint8_t a = scaled(part.baseColor.a * opacity);
    bool translucent = a < 255;
    // Neighbouring vertices often share a normal (a flat face, the two rims of an edge): the
    // light of the one before is used again.
    float k = 1.0f;
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        const bool again =
            i > 0 && !part.normals.empty() && sameBits(part.normals[i], part.normals[i - 1]);
        if (!part.normals.empty() && !again) {
            k = AMBIENT + DIFFUSE * std::max(0.0f, dot(part.normals[i], towardsLight));
        }
        Color4B& color = part.vertices[i].color;
        // Without vertex colours, equal normals mean equal colours, so the previous one is copied.
        // Without normals k stays 1 and all vertices share the colour worked out for the first.
        if (colors.empty()) {
            color = again || (i > 0 && part.normals.empty())
                        ? part.vertices[i - 1].color
                        : Color4B{scaled(r * k), scaled(g * k), scaled(b * k), a};
            continue;
        }
        // Vertex colours may differ even where normals match, so only k is reused here. A single
        // vertex with alpha below 255 makes the whole part translucent.
        const float* c = &colors[i * 4];
        color = {scaled(r * k * c[0]), scaled(g * k * c[1]), scaled(b * k * c[2]),
                 scaled(part.baseColor.a * opacity * c[3])};
        translucent = translucent || color.a < 255;
    }
    key = {towardsLight, tint, displayedOpacity, translucent, true};
    return translucent;
}

// Fills part.drawn with the indices of the triangles that survive culling, sorted far to near if
// asked. A null eye means no culling. Nothing is redone while the model-view matrix and all
// options stay the same.
void Sprite3D::chooseTriangles(Part& part, const Mat4& modelView, bool sort, const Eye* eye,
                               bool orthographic) {
    ChoiceKey& key = part.chosen;
    const bool cull = eye != nullptr;
    const bool keepFront = cull && eye->keepFront;
    if (key.valid && key.sort == sort && key.cull == cull && key.keepFront == keepFront &&
        key.orthographic == orthographic && sameBits(key.modelView, modelView)) {
        return;
    }
    key = {modelView, sort, cull, keepFront, orthographic, true};
    // Written in place, then cut to length: no per-triangle growth checks.
    part.drawn.resize(part.indices.size());
    uint16_t* drawn = part.drawn.data();
    const uint16_t* indices = part.indices.data();
    part.order.clear();
    const size_t triangles = part.faces.size();
    for (size_t t = 0; t < triangles; ++t) {
        const Face& face = part.faces[t];
        if (cull) {
            const Vec3& a = part.positions[indices[t * 3]];
            // Positive when the eye is on the side the normal points to. Any corner would do, as
            // all lie in the triangle's plane. With normal (0, 0, 1), a at the origin and the eye
            // at (0, 0, 5) it is 5, a front face. Edge-on triangles give 0 and count as back
            // faces.
            const float facing = dot(face.normal, orthographic ? eye->position : eye->position - a);
            if ((facing > 0.0f) != keepFront) {
                continue;
            }
        }
        if (sort) {
            // View-space z of the three corners (larger is nearer); only the sum is needed.
            const float z = modelView.m[2] * face.sum.x + modelView.m[6] * face.sum.y +
                            modelView.m[10] * face.sum.z;
            part.order.emplace_back(z, static_cast<int>(t));
        } else {
            drawn = std::copy_n(indices + t * 3, 3, drawn);
        }
    }
    if (sort) {
        // Smaller z is farther away, so a triangle at -9 is drawn before one at -3 and gets
        // covered by it. The translation is missing from z, which shifts all triangles alike and
        // leaves the order intact.
        std::sort(part.order.begin(), part.order.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [z, t] : part.order) {
            (void)z;
            drawn = std::copy_n(indices + t * 3, 3, drawn);
        }
    }
    // Shrinking keeps the vector's memory, so the next choice can grow back to full length without
    // allocating.
    part.drawn.resize(static_cast<size_t>(drawn - part.drawn.data()));
}

const AABB& Sprite3D::worldBox(const Mat4& transform) {
    // The flag covers changes of pose, which bakePose signals, and the comparison covers changes
    // of the node's transform.
    if (!worldBoxValid_ || !sameBits(worldBoxTransform_, transform)) {
        worldBox_ = localBox_;
        worldBox_.transform(transform);
        worldBoxTransform_ = transform;
        worldBoxValid_ = true;
    }
    return worldBox_;
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Reset before the early returns, so a model outside the view reports 0 triangles.
    drawnTriangles_ = 0;
    if (renderer == nullptr) {
        return;
    }
    const Mat4& view = renderer->getViewMatrix();
    const Mat4& projection = renderer->getProjectionMatrix();
    // Without a visiting camera the visibility test is skipped and the model is drawn.
    if (renderer->getVisitingCamera() != nullptr &&
        !renderer->checkVisibility(worldBox(transform))) {
        return;
    }
    const bool in3D = !force2DQueue_ && getGlobalZOrder() == 0.0f;
    // A perspective projection puts view z into w through this element; an orthographic one leaves
    // it 0.
    const bool orthographic = projection.m[11] == 0.0f;
    const Mat4 modelView = view * transform;
    Eye eye;
    if (cullFace_) {
        // Taking the eye into model space once lets chooseTriangles test the baked faces directly,
        // without transforming each one into view space.
        const Mat4 toModel = modelView.inverse();
        eye.position = orthographic ? toModel.transformVector({0.0f, 0.0f, 1.0f})
                                    : toModel.transformPoint({0.0f, 0.0f, 0.0f});
        // A mirroring transform turns the winding seen on screen around.
        eye.keepFront =
            (culledFace_ == RenderDevice::CullFace::BACK) != (determinant3(modelView) < 0.0f);
    }
    Texture2D* white = renderer->getWhiteTexture();
    for (Part& part : parts_) {
        // The override wins over the part's own picture; a part with neither gets the white
        // texture and so shows its lit colour alone.
        Texture2D* texture = overrideTexture_ ? overrideTexture_.get()
                             : part.texture   ? part.texture.get()
                                              : white;
        if (texture == nullptr) {
            continue;
        }
        const bool translucent = light(part, transform);
        chooseTriangles(part, modelView, !in3D, cullFace_ ? &eye : nullptr, orthographic);
        if (part.drawn.empty()) {
            continue;
        }
        drawnTriangles_ += part.drawn.size() / 3;
        // Must follow light() and chooseTriangles(): the latter resizes part.drawn, which may move
        // the data this pointer refers to. Vertices stay in model space, and the transform goes
        // along with the command.
        part.command.init(getGlobalZOrder(), texture->getName(), nullptr, blend_,
                          {part.vertices.data(), part.drawn.data(),
                           static_cast<int>(part.vertices.size()),
                           static_cast<int>(part.drawn.size())},
                          transform, flags);
        part.command.set3D(in3D);
        // Only the 3-D group is told about translucency; in the 2-D queue the part's triangles are
        // already sorted for blending.
        part.command.setTransparent(in3D && translucent);
        part.command.setOwner(this);
        renderer->addCommand(&part.command);
    }
}

} // namespace engine

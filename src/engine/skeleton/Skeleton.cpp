#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/base/log/Log.h"

namespace engine {

namespace {

constexpr float RADIANS_PER_DEGREE = std::numbers::pi_v<float> / 180.0f;
// Axes shorter than this count as collapsed (a scale keyed to zero): they give no direction.
constexpr float COLLAPSED = 1e-5f;

// A 2 x 2 matrix [a b; c d]: its columns are the images of the x and y axes.
struct Axes {
    float a;
    float b;
    float c;
    float d;

    Axes operator*(const Axes& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
    float determinant() const { return a * d - b * c; }
};

// The bone's own axes at a rotation: shear turns each axis on its own, x by rotation + shearX,
// y by rotation + 90 + shearY; then each takes its scale.
Axes localAxes(const Bone& bone, float rotation) {
    const float rotationX = (rotation + bone.shearX) * RADIANS_PER_DEGREE;
    const float rotationY = (rotation + 90.0f + bone.shearY) * RADIANS_PER_DEGREE;
    return {std::cos(rotationX) * bone.scaleX, std::cos(rotationY) * bone.scaleY,
            std::sin(rotationX) * bone.scaleX, std::sin(rotationY) * bone.scaleY};
}

void setAxes(Bone& bone, const Axes& axes) {
    bone.a = axes.a;
    bone.b = axes.b;
    bone.c = axes.c;
    bone.d = axes.d;
}

// The parent is split into its rotation R (the turn of its x axis; of its y axis when the x
// axis has collapsed) and what is left, K = R^-1 P: upper triangular, the scale and shear in
// the parent's own frame, with a negative corner when the parent is reflected. The bone takes
// R K' R^-1, K' without the reflection: the parent's stretch stays along the parent's axes,
// while the bone's rotation is measured from the world's axes.
Axes withoutRotationOrReflection(const Axes& p, const Bone& bone) {
    float turn = 0.0f;
    if (std::hypot(p.a, p.c) > COLLAPSED) {
        turn = std::atan2(p.c, p.a);
    } else if (std::hypot(p.b, p.d) > COLLAPSED) {
        turn = std::atan2(-p.b, p.d);
    }
    const float cosine = std::cos(turn);
    const float sine = std::sin(turn);
    const Axes rotation{cosine, -sine, sine, cosine};
    const Axes rest{cosine * p.a + sine * p.c, cosine * p.b + sine * p.d, 0.0f,
                    std::fabs(cosine * p.d - sine * p.b)};
    // R K' R^-1 L(rotation) = R K' L(rotation - turn).
    return rotation * rest * localAxes(bone, bone.rotation - turn / RADIANS_PER_DEGREE);
}

// The bone's x axis points where the parent would send it; both axes then have unit length,
// perpendicular, y turned a quarter counter-clockwise from x (clockwise under a reflected
// parent when the reflection is kept), before the bone's own scale and shear.
Axes withoutScale(const Axes& p, const Bone& bone, bool keepReflection) {
    const float rotation = bone.rotation * RADIANS_PER_DEGREE;
    float x = p.a * std::cos(rotation) + p.b * std::sin(rotation);
    float y = p.c * std::cos(rotation) + p.d * std::sin(rotation);
    const float length = std::hypot(x, y);
    if (length > COLLAPSED) {
        x /= length;
        y /= length;
    } else {
        // A collapsed parent gives no direction: the bone's own rotation stands.
        x = std::cos(rotation);
        y = std::sin(rotation);
    }
    const float handedness = keepReflection && p.determinant() < 0.0f ? -1.0f : 1.0f;
    const Axes frame{x, -y * handedness, y, x * handedness};
    return frame * localAxes(bone, 0.0f);
}

} // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), bones_(data_->bones.size()), slots_(data_->slots.size()) {
    setToSetupPose();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
    updateWorldTransform();
}

void Skeleton::setBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_->bones[i];
        Bone& bone = bones_[i];
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
        bone.shearX = setup.shearX;
        bone.shearY = setup.shearY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& setup = data_->slots[i];
        slots_[i].color = setup.color;
        slots_[i].attachment =
            setup.attachment.empty() ? nullptr : data_->findAttachment(int(i), setup.attachment);
    }
}

void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        const int parentIndex = data_->bones[i].parent;
        if (parentIndex < 0) {
            setAxes(bone, localAxes(bone, bone.rotation));
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& parent = bones_[size_t(parentIndex)];
        // The origin follows the whole parent in every mode.
        const Vec2 origin = parent.localToWorld(Vec2(bone.x, bone.y));
        bone.worldX = origin.x;
        bone.worldY = origin.y;
        const Axes p{parent.a, parent.b, parent.c, parent.d};
        switch (data_->bones[i].inherit) {
        case BoneInherit::Normal:
            setAxes(bone, p * localAxes(bone, bone.rotation));
            break;
        case BoneInherit::OnlyTranslation:
            setAxes(bone, localAxes(bone, bone.rotation));
            break;
        case BoneInherit::NoRotationOrReflection:
            setAxes(bone, withoutRotationOrReflection(p, bone));
            break;
        case BoneInherit::NoScale:
            setAxes(bone, withoutScale(p, bone, true));
            break;
        case BoneInherit::NoScaleOrReflection:
            setAxes(bone, withoutScale(p, bone, false));
            break;
        }
    }
}

const Bone* Skeleton::findBone(std::string_view name) const {
    const int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[size_t(index)];
}

const Slot* Skeleton::findSlot(std::string_view name) const {
    const int index = data_->findSlot(name);
    return index < 0 ? nullptr : &slots_[size_t(index)];
}

bool Skeleton::setAttachment(std::string_view slot, std::string_view attachment) {
    const int index = data_->findSlot(slot);
    if (index < 0) {
        log("Skeleton: %s: no slot \"%.*s\" to set an attachment on", data_->source.c_str(),
            int(slot.size()), slot.data());
        return false;
    }
    if (attachment.empty()) {
        slots_[size_t(index)].attachment = nullptr;
        return true;
    }
    const RegionAttachment* found = data_->findAttachment(index, attachment);
    if (found == nullptr) {
        log("Skeleton: %s: slot \"%.*s\" has no attachment \"%.*s\"", data_->source.c_str(),
            int(slot.size()), slot.data(), int(attachment.size()), attachment.data());
        return false;
    }
    slots_[size_t(index)].attachment = found;
    return true;
}

const RegionAttachment* Skeleton::getAttachment(std::string_view slot) const {
    const Slot* found = findSlot(slot);
    return found == nullptr ? nullptr : found->attachment;
}

void Skeleton::buildQuads(std::vector<SkeletonQuad>& out) const {
    out.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        const RegionAttachment* attachment = slot.attachment;
        if (attachment == nullptr || attachment->page < 0) {
            continue;
        }
        SkeletonQuad quad;
        quad.color = color_ * slot.color * attachment->color;
        if (quad.color.a <= 0.0f) {
            continue;
        }
        const SlotData& setup = data_->slots[i];
        const Bone& bone = bones_[size_t(setup.bone)];
        for (size_t corner = 0; corner < 4; ++corner) {
            quad.positions[corner] = bone.localToWorld(attachment->corners[corner]);
        }
        quad.uvs = attachment->uvs;
        quad.page = attachment->page;
        quad.blend = setup.blend;
        out.push_back(quad);
    }
}

SkeletonBounds Skeleton::getBounds() const {
    std::vector<SkeletonQuad> quads;
    buildQuads(quads);
    SkeletonBounds bounds;
    for (const SkeletonQuad& quad : quads) {
        for (const Vec2& point : quad.positions) {
            if (bounds.empty) {
                bounds = {point.x, point.y, point.x, point.y, false};
                continue;
            }
            bounds.minX = std::min(bounds.minX, point.x);
            bounds.minY = std::min(bounds.minY, point.y);
            bounds.maxX = std::max(bounds.maxX, point.x);
            bounds.maxY = std::max(bounds.maxY, point.y);
        }
    }
    return bounds;
}

} // namespace engine

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/base/log/Log.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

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
        // Shear turns each axis on its own: x by rotation + shearX, y by rotation + 90 + shearY.
        const float rotationX = (bone.rotation + bone.shearX) * kRadiansPerDegree;
        const float rotationY = (bone.rotation + 90.0f + bone.shearY) * kRadiansPerDegree;
        const float la = std::cos(rotationX) * bone.scaleX;
        const float lb = std::cos(rotationY) * bone.scaleY;
        const float lc = std::sin(rotationX) * bone.scaleX;
        const float ld = std::sin(rotationY) * bone.scaleY;
        const int parentIndex = data_->bones[i].parent;
        if (parentIndex < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& parent = bones_[size_t(parentIndex)];
        bone.a = parent.a * la + parent.b * lc;
        bone.b = parent.a * lb + parent.b * ld;
        bone.c = parent.c * la + parent.d * lc;
        bone.d = parent.c * lb + parent.d * ld;
        const Vec2 origin = parent.localToWorld(Vec2(bone.x, bone.y));
        bone.worldX = origin.x;
        bone.worldY = origin.y;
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

#pragma once

namespace engine {

/// What a bone takes from its parent's world transform. Every mode places the bone's origin
/// through the whole parent transform; they differ in what reaches the bone's axes.
enum class BoneInherit {
    /// Everything: rotation, scale, shear and reflection.
    Normal,
    /// Nothing: the bone's axes are its own local ones.
    OnlyTranslation,
    /// Scale and shear, but neither the parent's rotation nor its reflection.
    NoRotationOrReflection,
    /// The direction the parent would give the bone's x axis, and its reflection, but no scale
    /// or shear: the axes stay perpendicular, with the bone's own lengths.
    NoScale,
    /// As NoScale, without the reflection either.
    NoScaleOrReflection,
};

} // namespace engine

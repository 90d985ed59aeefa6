/*
 * Decodes the numeric arrays of a parsed glTF model into plain float or 32-bit integer vectors. A
 * read goes from the accessor's index and shape to elements(), which checks the storage through
 * viewBytes and returns a start pointer and a stride; the read loops then step through the data
 * with no further bounds tests. The object keeps no state besides its two references, so reads can
 * come in any order. A check dropped from elements() or viewBytes would let those loops run
 * outside the buffer.
 */
#include "engine/render/model3d/GltfAccessors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log/Log.h"

namespace engine {
namespace {

// Far above the game's models; a file beyond it is refused rather than trusted.
constexpr size_t MAX_ELEMENTS = size_t(1) << 22;

} // namespace

// Sets `length` only on success, so callers must test the pointer before using it.
const unsigned char* GltfAccessors::viewBytes(int viewIndex, size_t& length) const {
    if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= model_.bufferViews.size()) {
        return nullptr;
    }
    const tinygltf::BufferView& view = model_.bufferViews[viewIndex];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model_.buffers.size()) {
        return nullptr;
    }
    const std::vector<unsigned char>& data = model_.buffers[view.buffer].data;
    // Subtracting after the offset test avoids an addition that could overflow. With 100 bytes of
    // data, offset 96 and length 8, 8 > 4 refuses the view.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
        return nullptr;
    }
    length = view.byteLength;
    return data.data() + view.byteOffset;
}

// Finds the accessor, has elements() check its storage and converts number by number. `out` is
// resized before the conversion, so after a refusal it may be partly filled and must not be used.
bool GltfAccessors::readFloats(int accessorIndex, int components, std::vector<float>& out,
                               const char* what) const {
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model_.accessors.size()) {
        log("Model %s: %s refers to a missing accessor", name_.c_str(), what);
        return false;
    }
    const tinygltf::Accessor& accessor = model_.accessors[accessorIndex];
    // The read loop takes `components` numbers from each element, while elements() measures the
    // element by the accessor's own type; the two must agree for the bounds to hold.
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)) != components) {
        log("Model %s: %s has %d components per element, expected %d", name_.c_str(), what,
            tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)), components);
        return false;
    }
    const unsigned char* base = nullptr;
    size_t stride = 0;
    if (!elements(accessor, what, base, stride)) {
        return false;
    }
    const int type = accessor.componentType;
    // Integers stand for fractions only when flagged as normalised: a byte of 200 is then read as
    // about 0.78.
    if (type != TINYGLTF_COMPONENT_TYPE_FLOAT && !accessor.normalized) {
        log("Model %s: %s stores integers that are not normalised", name_.c_str(), what);
        return false;
    }
    out.resize(accessor.count * components);
    for (size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = base + i * stride;
        for (int c = 0; c < components; ++c) {
            float value = 0.0f;
            switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // The data may start at any address, so numbers wider than a byte are copied out
                // instead of being read through a cast pointer.
                std::memcpy(&value, element + c * 4, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // The full range maps to 0..1, so 51 becomes 51 / 255 = 0.2.
                value = element[c] / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // Signed types reach one step further below zero: -128 / 127 is about -1.008 and
                // is raised to -1.
                value = std::max(static_cast<int8_t>(element[c]) / 127.0f, -1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v = 0;
                std::memcpy(&v, element + c * 2, 2);
                value = v / 65535.0f;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t v = 0;
                std::memcpy(&v, element + c * 2, 2);
                value = std::max(v / 32767.0f, -1.0f);
                break;
            }
            default:
                log("Model %s: %s has component type %d, not readable as numbers", name_.c_str(),
                    what, type);
                return false;
            }
            // Only float storage can get here with NaN or infinity, which would spread to whatever
            // is computed from the value.
            if (!std::isfinite(value)) {
                log("Model %s: %s holds a value that is not finite", name_.c_str(), what);
                return false;
            }
            out[i * components + c] = value;
        }
    }
    return true;
}

// Checks the shape and storage of the indices, not their values; comparing them with a vertex
// count is up to the caller.
bool GltfAccessors::readIndices(int accessorIndex, std::vector<uint32_t>& out) const {
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model_.accessors.size()) {
        log("Model %s: indices refer to a missing accessor", name_.c_str());
        return false;
    }
    const tinygltf::Accessor& accessor = model_.accessors[accessorIndex];
    if (accessor.type != TINYGLTF_TYPE_SCALAR) {
        log("Model %s: indices are not scalars", name_.c_str());
        return false;
    }
    return readUnsigned(accessor, 1, out, "indices");
}

bool GltfAccessors::readIntegers(int accessorIndex, int components, std::vector<uint32_t>& out,
                                 const char* what) const {
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model_.accessors.size()) {
        log("Model %s: %s refers to a missing accessor", name_.c_str(), what);
        return false;
    }
    const tinygltf::Accessor& accessor = model_.accessors[accessorIndex];
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)) != components) {
        log("Model %s: %s has %d components per element, expected %d", name_.c_str(), what,
            tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)), components);
        return false;
    }
    // The normalised flag marks fractions, and readUnsigned copies the stored integers without
    // scaling.
    if (accessor.normalized) {
        log("Model %s: %s stores normalised numbers, not integers", name_.c_str(), what);
        return false;
    }
    return readUnsigned(accessor, components, out, what);
}

int GltfAccessors::componentCount(int accessorIndex) const {
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model_.accessors.size()) {
        return 0;
    }
    // tinygltf answers -1 for a type it does not know, which is reported as 0, the same as a
    // missing accessor.
    return std::max(tinygltf::GetNumComponentsInType(
                        static_cast<uint32_t>(model_.accessors[accessorIndex].type)),
                    0);
}

// Widens 8-bit and 16-bit numbers to 32 bits for readIndices and readIntegers, which check the
// element's shape beforehand. After a refusal `out` may already have its new size, so its contents
// mean nothing.
bool GltfAccessors::readUnsigned(const tinygltf::Accessor& accessor, int components,
                                 std::vector<uint32_t>& out, const char* what) const {
    const unsigned char* base = nullptr;
    size_t stride = 0;
    if (!elements(accessor, what, base, stride)) {
        return false;
    }
    out.resize(accessor.count * components);
    for (size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = base + i * stride;
        for (int c = 0; c < components; ++c) {
            uint32_t& value = out[i * components + c];
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                value = element[c];
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v = 0;
                std::memcpy(&v, element + c * 2, 2);
                value = v;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                std::memcpy(&value, element + c * 4, 4);
                break;
            default:
                // Signed and float storage ends here at the first element. An accessor with no
                // elements does not enter the loop and gives an empty result.
                log("Model %s: %s have component type %d, not unsigned integers", name_.c_str(),
                    what, accessor.componentType);
                return false;
            }
        }
    }
    return true;
}

// The first element and the stride of an accessor, after checking that every element lies
// inside its buffer view.
bool GltfAccessors::elements(const tinygltf::Accessor& accessor, const char* what,
                             const unsigned char*& base, size_t& stride) const {
    // A sparse accessor keeps replacement values in further buffer views, so reading its base view
    // alone would give wrong numbers.
    if (accessor.sparse.isSparse) {
        log("Model %s: %s is a sparse accessor, which is not supported", name_.c_str(), what);
        return false;
    }
    // Comes before the callers size their arrays by count, which bounds the allocation: 4194304
    // elements of four floats take 64 MiB.
    if (accessor.count > MAX_ELEMENTS) {
        log("Model %s: %s has %zu elements, more than the %zu allowed", name_.c_str(), what,
            accessor.count, MAX_ELEMENTS);
        return false;
    }
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    // tinygltf's helpers return -1 for unknown types, and a negative size would become a huge
    // size_t in the product below.
    if (componentSize <= 0 || components <= 0) {
        log("Model %s: %s has an unknown element type", name_.c_str(), what);
        return false;
    }
    size_t length = 0;
    const unsigned char* bytes = viewBytes(accessor.bufferView, length);
    if (bytes == nullptr) {
        log("Model %s: %s lies outside the file's buffers", name_.c_str(), what);
        return false;
    }
    // viewBytes has already accepted this index, so the view can be looked up directly.
    const tinygltf::BufferView& view = model_.bufferViews[accessor.bufferView];
    const size_t elementSize = static_cast<size_t>(componentSize) * components;
    // A stride of 0 means tightly packed, so float triples advance by 12 bytes. A larger stride
    // steps over other data interleaved with them.
    stride = view.byteStride == 0 ? elementSize : view.byteStride;
    // A stride below the element size would make elements overlap. The upper limit also keeps
    // stride times count small, at most 2^30 bytes.
    if (stride < elementSize || stride % componentSize != 0 || stride > 256) {
        log("Model %s: %s has a byte stride of %zu", name_.c_str(), what, stride);
        return false;
    }
    if (accessor.count > 0) {
        // The end of the last element, which needs no trailing padding: 10 float triples at offset
        // 24 with stride 12 end at 24 + 12 * 9 + 12 = 144.
        const uint64_t last = static_cast<uint64_t>(accessor.byteOffset) +
                              static_cast<uint64_t>(stride) * (accessor.count - 1) + elementSize;
        // The offset is tested by itself because a huge one could wrap the sum round to a small
        // `last`.
        if (accessor.byteOffset > length || last > length) {
            log("Model %s: %s runs past the end of its buffer view", name_.c_str(), what);
            return false;
        }
    }
    // With no elements the offset has not been checked, so it is clamped to keep the pointer
    // within the view or at its end.
    base = bytes + std::min(accessor.byteOffset, length);
    return true;
}

} // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

namespace engine {

/// The typed arrays of a parsed glTF model (GltfLoader's first stage): every index, byte range
/// and stride is checked against the file's buffers before a byte is read. Refusals are logged
/// under the model's name. Holds references: the model and the name must outlive it.
class GltfAccessors {
public:
    GltfAccessors(const tinygltf::Model& model, const std::string& name)
        : model_(model), name_(name) {}

    const tinygltf::Model& model() const { return model_; }
    /// The model's name for log lines.
    const char* name() const { return name_.c_str(); }

    /// The bytes of a buffer view, or null when the view or its buffer is out of range.
    const unsigned char* viewBytes(int viewIndex, size_t& length) const;

    /// Reads an accessor as floats, `components` per element, from float or normalised integer
    /// storage. False (logged, naming `what`) on any inconsistency.
    bool readFloats(int accessorIndex, int components, std::vector<float>& out,
                    const char* what) const;

    /// Reads an accessor of unsigned scalar indices. False (logged) on any inconsistency.
    bool readIndices(int accessorIndex, std::vector<uint32_t>& out) const;

    /// Reads an accessor of unsigned integers (not normalised), `components` per element.
    /// False (logged, naming `what`) on any inconsistency.
    bool readIntegers(int accessorIndex, int components, std::vector<uint32_t>& out,
                      const char* what) const;

    /// The number of components per element of an accessor; 0 when it is missing.
    int componentCount(int accessorIndex) const;

private:
    bool readUnsigned(const tinygltf::Accessor& accessor, int components,
                      std::vector<uint32_t>& out, const char* what) const;
    bool elements(const tinygltf::Accessor& accessor, const char* what, const unsigned char*& base,
                  size_t& stride) const;

    const tinygltf::Model& model_;
    const std::string& name_;
};

} // namespace engine
